/*
 * Gives each wizard page its tab title and each method its ordered list of pages, and looks up
 * pages by index and indices by page within that list. method_pages returns one of two static
 * vectors, so page_at and page_index use the same order. SMAA-TRI gets the eleven-page set with
 * category names and the two profile pages. Every other method in range gets the eight-page
 * ranking set.
 */
#include "method_pages.h"

#include "model.h"

#include <cassert>

const char* page_title(Page page)
{
    switch (page) {
    case Page::select_method:
        return "Select method";
    case Page::select_size:
        return "Select #";
    case Page::alternative_names:
        return "Alternative names";
    case Page::category_names:
        return "Category names";
    case Page::criteria:
        return "Criteria";
    case Page::measurements:
        return "Measurements";
    case Page::uncertainties:
        return "Uncertainties";
    case Page::profile_measurements:
        return "Prof meas";
    case Page::profile_uncertainties:
        return "Prof uncert";
    case Page::preferences:
        return "Preferences";
    case Page::execute:
        return "Execute";
    }
    // Every enumerator returns above, so this empty title is reached only by a value cast in from
    // outside the enumeration.
    return "";
}

const std::vector<Page>& method_pages(int method)
{
    static const std::vector<Page> tri = {
        Page::select_method,
        Page::select_size,
        Page::alternative_names,
        Page::category_names,
        Page::criteria,
        Page::measurements,
        Page::uncertainties,
        Page::profile_measurements,
        Page::profile_uncertainties,
        Page::preferences,
        Page::execute,
    };
    // SMAA-2, SMAA-III and SMAA-3 differ only in the criteria's columns
    // (SMAA-2 scales, the others thresholds) and the result view.
    static const std::vector<Page> ranking = {
        Page::select_method, Page::select_size,   Page::alternative_names, Page::criteria,
        Page::measurements,  Page::uncertainties, Page::preferences,       Page::execute,
    };
    // Debug builds stop on a code outside SMAA_2..SMAA_3. Without asserts, any code other than
    // SMAA_TRI gets the ranking set.
    assert(method >= SMAA_2 && method <= SMAA_3);
    return method == SMAA_TRI ? tri : ranking;
}

std::optional<Page> page_at(int method, int index)
{
    const std::vector<Page>& pages = method_pages(method);
    // Checked before indexing: a negative index, or index 8 in the eight-page SMAA-2 set, gives no
    // page instead of a read out of bounds.
    if (index < 0 || index >= static_cast<int>(pages.size()))
        return std::nullopt;
    return pages[index];
}

int page_index(int method, Page page)
{
    const std::vector<Page>& pages = method_pages(method);
    // A linear search. A page the set lacks gives -1, e.g. Page::category_names for SMAA-2.
    for (int i = 0; i < static_cast<int>(pages.size()); ++i)
        if (pages[i] == page)
            return i;
    return -1;
}
