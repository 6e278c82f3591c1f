// The wizard's page sets: which notebook pages each method shows, in which
// order, and under which tab titles. Plain data, so that the window's page
// flow (building the page set, the page-leave processing, the navigation
// buttons) is driven by one table instead of page indices spread over
// handlers.
#ifndef TAVOK_CORE_METHOD_PAGES_H
#define TAVOK_CORE_METHOD_PAGES_H

#include <optional>
#include <vector>

// A page of the wizard, whatever its index in a method's page set.
enum class Page {
    select_method,
    select_size,
    alternative_names,
    category_names,
    criteria,
    measurements,
    uncertainties,
    profile_measurements,
    profile_uncertainties,
    preferences,
    execute,
};

// The page's tab title ("Select method", "Prof meas", ...).
const char* page_title(Page page);

// The pages of `method` (a SmaaMethod) in notebook order; the first is
// always Page::select_method; the last Page::execute.
const std::vector<Page>& method_pages(int method);

// The page at notebook `index` of `method`'s page set; none when out of range.
std::optional<Page> page_at(int method, int index);

// The notebook index of `page` in `method`'s page set; -1 when it has none.
int page_index(int method, Page page);

#endif
