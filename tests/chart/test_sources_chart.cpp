// The chart of the uncertainty by source: each bar's length read back from
// the pixels against its percentage, its colour against its run's, and the
// PNG file read back.
#include "sources_chart.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace {

// Packs a ChartColour's three channels, each a fraction rounded to 0..255, into 0xRRGGBB; for
// example r 1, g 0.5, b 0 gives 0xFF8000, since 0.5 * 255 = 127.5 rounds to 128.
unsigned rgb(const ChartColour& c)
{
    auto byte = [](double v) { return static_cast<unsigned>(std::lround(v * 255)); };
    return byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

// Two alternatives under SMAA-III's three sources: all_uncertain holds one percentage per
// alternative, and alone holds three per alternative, read through alone_value.
SourcesChart smaa_iii_chart()
{
    SourcesChart c;
    SourcesResult& r = c.result;
    r.method = SMAA_III;
    r.no_alts = 2;
    r.sources = method_sources(SMAA_III);
    r.all_uncertain = {62.5, 37.5};
    r.alone = {100, 0, 81, 12.5, 90, 50};
    r.held = {1, 2};
    c.alt_names = {"North", "South"};
    return c;
}

} // namespace

TEST(SourcesChart, BarsAreTheirRunsPercentagesInTheirRunsColours)
{
    const SourcesChart chart = smaa_iii_chart();
    // The surface is exactly as tall as the chart asks for at this width, so every bar and swatch
    // lies on it.
    const int width = 600, height = static_cast<int>(sources_chart_height(chart, width));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    const SourcesChartLayout layout = draw_sources_chart(cr, width, height, chart);
    cairo_surface_flush(surface);
    // RGB24 keeps each pixel in a 32-bit word whose top byte is unused, so the mask leaves
    // 0xRRGGBB to compare with rgb; the coordinates are truncated to whole pixels.
    auto pixel = [&](double x, double y) {
        const unsigned char* row
            = cairo_image_surface_get_data(surface) + static_cast<int>(y) * cairo_image_surface_get_stride(surface);
        return reinterpret_cast<const uint32_t*>(row)[static_cast<int>(x)] & 0xFFFFFF;
    };
    // There are four runs, all uncertain and then each of the three sources alone, and the bars
    // are ordered by alternative and then by run, so bar a * 4 + k belongs to alternative a in run
    // k.
    ASSERT_EQ(4, layout.runs);
    ASSERT_EQ(8u, layout.bars.size());
    const double plot = layout.plot_right - layout.plot_left;
    for (int a = 0; a < 2; ++a)
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE("alternative " + std::to_string(a) + ", run " + std::to_string(k));
            // Run 0 is the all-uncertain run, and run k above 0 is source k - 1 alone.
            const double value = k == 0 ? chart.result.all_uncertain[a] : chart.result.alone_value(a, k - 1);
            const ChartRect& bar = layout.bars[a * 4 + k];
            EXPECT_NEAR(value / 100 * plot, bar.w, 1e-9);
            const double mid = bar.y + bar.h / 2;
            // A bar of 1% or less may be too thin to hold a pixel of its colour, so its colour is
            // checked only above that; for example, the 0 of alternative 0's second source is
            // skipped.
            if (value > 1) {
                EXPECT_EQ(rgb(sources_chart_colour(k)), pixel(bar.x + bar.w - 1, mid));
            }
            // A bar of 99% or more may reach the plot's right edge, so the white just past its end
            // is checked only below that; the 100 of alternative 0 is skipped.
            if (value < 99) {
                EXPECT_EQ(0xFFFFFFu, pixel(bar.x + bar.w + 1, mid));
            }
        }
    // The legend in the runs' colours, every colour its own.
    ASSERT_EQ(4u, layout.swatches.size());
    // Each swatch's centre pixel is checked, and each colour is compared with every colour before
    // it, so the four colours are pairwise distinct.
    for (int k = 0; k < 4; ++k) {
        const ChartRect& s = layout.swatches[k];
        EXPECT_EQ(rgb(sources_chart_colour(k)), pixel(s.x + s.w / 2, s.y + s.h / 2));
        for (int j = 0; j < k; ++j)
            EXPECT_NE(rgb(sources_chart_colour(j)), rgb(sources_chart_colour(k)));
    }
    EXPECT_EQ((std::vector<std::string>{"All uncertain", "Weights alone", "Measurements alone", "Thresholds alone"}),
              sources_chart_labels(chart.result));
    // The context is destroyed before the surface it draws on.
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

TEST(SourcesChart, SavedAsAPngOfItsHeight)
{
    SourcesChart chart = smaa_iii_chart();
    chart.result.method = SMAA_TRI;
    chart.result.sources = method_sources(SMAA_TRI);
    chart.result.category = {2, 0};
    chart.result.alone = {100, 0, 81, 12.5, 90, 50, 70, 20};
    chart.result.held = {2, 1};
    chart.cat_names = {"Low", "Mid", "High"};
    const std::string path = "sources-chart-" + std::to_string(::getpid()) + ".png";
    save_sources_chart(path, chart, 500);
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_status(png));
    EXPECT_EQ(500, cairo_image_surface_get_width(png));
    EXPECT_EQ(static_cast<int>(sources_chart_height(chart, 500) + 0.5), cairo_image_surface_get_height(png));
    cairo_surface_destroy(png);
    std::remove(path.c_str());
    EXPECT_THROW(save_sources_chart("/nonexistent-folder/x.png", chart), std::string);
}
