// The acceptability chart drawn onto image surfaces and into files: segment
// boundaries read back from the pixels of each bar against the percentages,
// segment and legend colours against the rank scale and the palette, the layout of a chart with
// 50 alternatives and 20 categories, PNG and SVG files read back, and the
// errors of unknown file types and unwritable paths.
#include "acceptability_chart.h"
#include "modelfile.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An image surface the chart is drawn on, with its pixels readable.
class Canvas
{
public:
    // Makes an RGB24 image surface of the given size and a cairo context that draws on it; the
    // destructor frees the context before the surface.
    Canvas(int width, int height)
        : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)), cr(cairo_create(surface))
    { }
    ~Canvas()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    // Draws the chart at the surface's own width and height, then asks for its layout at the same
    // size, so the layout's rectangles name the very pixels that were drawn.
    ChartLayout draw(const LabelledTable& t)
    {
        const double w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
        draw_acceptability_chart(cr, w, h, t);
        // Flushes pending drawing so that pixel() reads the finished image and not stale data.
        cairo_surface_flush(surface);
        // The layout is computed on the same context, so save and restore undo whatever state that
        // computation sets on it.
        cairo_save(cr);
        const ChartLayout l = layout_acceptability_chart(cr, w, h, t);
        cairo_restore(cr);
        return l;
    }
    // 0xRRGGBB of the pixel at (x, y).
    unsigned pixel(int x, int y) const
    {
        // Rows are found through the stride because it can be wider than four bytes times the
        // width; an RGB24 pixel is a native 32-bit word whose top byte is unused, so the mask
        // leaves 0xRRGGBB.
        const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
    }

private:
    cairo_surface_t* surface;
    cairo_t* cr;
};

unsigned rgb(const ChartColour& c)
{
    // Scales each channel from 0..1 to 0..255 with rounding (0.5 gives 128) and packs it like
    // pixel(), so the two can be compared directly.
    auto byte = [](double v) { return static_cast<unsigned>(std::lround(v * 255)); };
    return byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

// The column of `t` whose colour a pixel has, or -1 for any other colour.
int column_index(const LabelledTable& t, unsigned pixel)
{
    // A linear scan over the columns; if two columns shared a colour, the lower index would be
    // returned.
    for (int i = 0; i < static_cast<int>(t.columns.size()); ++i)
        if (rgb(chart_column_colour(t, i)) == pixel)
            return i;
    return -1;
}

LabelledTable rank_table(const std::vector<std::string>& rows, int ranks, const std::vector<double>& values)
{
    // The values are row by row, ranks per row, with columns named "1" to ranks;
    // rank_table({"A","B"}, 2, {70,30,30,70}) gives A 70/30 and B 30/70.
    LabelledTable t{"smaa3_rank", "Rank acceptability indices", "Rank", {}, rows, values};
    for (int i = 1; i <= ranks; ++i)
        t.columns.push_back(std::to_string(i));
    return t;
}

std::string temp_dir()
{
    // mkdtemp fills in the XXXXXX in place; if it fails, the tests fall back to /tmp itself.
    char templ[] = "/tmp/tavok-chart-XXXXXX";
    const char* d = mkdtemp(templ);
    return d ? d : "/tmp";
}

std::string file_bytes(const std::string& path, std::size_t n = std::string::npos)
{
    // A file that cannot be opened reads as an empty string; the default n of npos keeps the whole
    // file.
    std::ifstream in(path, std::ios::binary);
    std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return s.substr(0, n);
}

bool exists(const std::string& path)
{
    struct stat st;
    // stat follows symbolic links, so a link whose target is gone counts as not existing.
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace

TEST(AcceptabilityChart, SegmentsEndAtTheirPercentagesInTheLegendsColours)
{
    // Rows sum to 100; zeros leave no segment; a row of zeros (nothing
    // computed yet) shows only the track.
    const std::vector<std::vector<double>> rows
        = {{25, 50, 25, 0}, {10, 0, 0, 90}, {0, 0, 100, 0}, {12.5, 12.5, 37.5, 37.5}, {0, 0, 0, 0}};
    std::vector<double> values;
    for (const auto& r : rows)
        values.insert(values.end(), r.begin(), r.end());
    const LabelledTable t = rank_table({"North", "South", "East", "West", "Nowhere"}, 4, values);

    // The odd width puts most segment edges at fractional pixels, which the one-pixel tolerance
    // below absorbs.
    for (int width : {600, 437}) {
        Canvas canvas(width, 320);
        const ChartLayout l = canvas.draw(t);
        ASSERT_EQ(rows.size(), l.bars.size());
        ASSERT_LT(l.plot_left, l.plot_right);
        EXPECT_GT(l.plot_left, 10 + 20); // room for the names
        EXPECT_LE(l.plot_right, width);
        const double plot_w = l.plot_right - l.plot_left;

        for (std::size_t r = 0; r < rows.size(); ++r) {
            // Just inside the top edge, above any percentage text.
            const int y = static_cast<int>(l.bars[r].y) + 1;
            // Expected segments: [start, end) in pixels, by column.
            std::vector<std::pair<int, double>> segments; // column, right edge
            double sum = 0;
            // Right edges are cumulative: for {25, 50, 25, 0} they fall at plot_left plus 0.25,
            // 0.75 and 1.0 of plot_w, and column 3 gets none.
            for (int c = 0; c < 4; ++c) {
                sum += rows[r][c];
                if (rows[r][c] > 0)
                    segments.push_back({c, l.plot_left + sum / 100 * plot_w});
            }
            // Walk the pixel row, noting where each column's colour starts and ends.
            std::vector<int> first(4, -1), last(4, -1);
            // Pixels in any colour that belongs to no column (track, text, background) are
            // skipped; for each column, the first and last x where its colour appears are
            // recorded.
            for (int x = static_cast<int>(l.plot_left); x < static_cast<int>(l.plot_right); ++x) {
                const int i = column_index(t, canvas.pixel(x, y));
                if (i < 0)
                    continue;
                if (first[i] < 0)
                    first[i] = x;
                last[i] = x;
            }
            // Segments abut, so each starts where the one before ended; a segment covers [left,
            // right), so its last pixel is right - 1.
            double left = l.plot_left;
            for (const auto& [column, right] : segments) {
                SCOPED_TRACE("width " + std::to_string(width) + " row " + std::to_string(r) + " column "
                             + std::to_string(column));
                EXPECT_NEAR(left, first[column], 1.0);
                EXPECT_NEAR(right - 1, last[column], 1.0);
                left = right;
            }
            // A zero column must not appear anywhere on its row; this also covers the row of
            // zeros.
            for (int c = 0; c < 4; ++c) {
                if (rows[r][c] == 0) {
                    EXPECT_EQ(-1, first[c]) << "row " << r << ": a segment for the empty column " << c;
                }
            }
        }

        // The legend's swatch c is the colour of column c's segments.
        ASSERT_EQ(4u, l.swatches.size());
        // The swatch is sampled at its centre, and every swatch must lie below the bottom edge of
        // the last bar.
        for (int c = 0; c < 4; ++c) {
            const ChartRect& s = l.swatches[c];
            EXPECT_EQ(c, column_index(t, canvas.pixel(int(s.x + s.w / 2), int(s.y + s.h / 2)))) << "swatch " << c;
            EXPECT_GT(s.y, l.bars.back().y + l.bars.back().h) << "legend below the bars";
        }
    }
}

TEST(AcceptabilityChart, LegendSaysRankOrCategory)
{
    const LabelledTable ranks = rank_table({"A", "B", "C"}, 3, std::vector<double>(9));
    // With "Rank" as the table's third field, the labels prefix "Rank " to the column names; the
    // category table, whose third field is empty, keeps its column names as they are.
    EXPECT_EQ((std::vector<std::string>{"Rank 1", "Rank 2", "Rank 3"}), chart_legend_labels(ranks));
    const LabelledTable iii{"iii_rank", "Rank acceptability indices", "Rank", {"1", "2"}, {"A", "B"}, {0, 0, 0, 0}};
    EXPECT_EQ((std::vector<std::string>{"Rank 1", "Rank 2"}), chart_legend_labels(iii));
    const LabelledTable cats{"cat_accept", "Category acceptability indices", "", {"Poor", "Fair", "Good"}, {"A"},
                             {0, 0, 0}};
    EXPECT_EQ(cats.columns, chart_legend_labels(cats));
}

TEST(AcceptabilityChart, PaletteColoursAreFarApart)
{
    // Euclidean distance in the RGB unit cube, whose largest value is sqrt(3), about 1.73; every
    // pair of palette colours must be more than 0.15 apart.
    for (int i = 0; i < CHART_PALETTE_SIZE; ++i)
        for (int j = i + 1; j < CHART_PALETTE_SIZE; ++j) {
            const ChartColour a = chart_colour(i), b = chart_colour(j);
            const double d
                = std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
            EXPECT_GT(d, 0.15) << "colours " << i << " and " << j;
        }
    // The palette wraps around: index CHART_PALETTE_SIZE gives colour 0 again.
    EXPECT_EQ(rgb(chart_colour(0)), rgb(chart_colour(CHART_PALETTE_SIZE)));
}

// Ranks run from dark to light, best to worst, each of up to 50 in its own
// colour; categories and criteria keep the palette.
TEST(AcceptabilityChart, RanksTakeASequentialScaleFromBestToWorst)
{
    // Lightness uses the luma weights 0.299, 0.587 and 0.114; each rank must be strictly lighter
    // than the one before it and must have a colour of its own.
    auto lightness = [](const ChartColour& c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; };
    for (int ranks : {2, 3, 7, 20, 21, 50}) {
        SCOPED_TRACE(std::to_string(ranks) + " ranks");
        const LabelledTable t = rank_table({"A"}, ranks, std::vector<double>(ranks));
        std::set<unsigned> seen;
        for (int i = 0; i < ranks; ++i) {
            const ChartColour c = chart_column_colour(t, i);
            EXPECT_TRUE(seen.insert(rgb(c)).second) << "rank " << i + 1 << " repeats a colour";
            if (i > 0) {
                EXPECT_GT(lightness(c), lightness(chart_column_colour(t, i - 1))) << "rank " << i + 1;
            }
        }
        // The ends of the scale are the same whatever the number of ranks.
        EXPECT_EQ(rgb(chart_rank_colour(0, 50)), rgb(chart_column_colour(t, 0)));
        EXPECT_EQ(rgb(chart_rank_colour(49, 50)), rgb(chart_column_colour(t, ranks - 1)));
        EXPECT_GT(lightness(chart_column_colour(t, ranks - 1)) - lightness(chart_column_colour(t, 0)), 0.6);
    }
    // A one-rank scale starts at the same colour as a 50-rank one.
    EXPECT_EQ(rgb(chart_rank_colour(0, 1)), rgb(chart_rank_colour(0, 50)));

    LabelledTable cats{"cat_accept", "Category acceptability indices", "", {}, {"A"}, {}};
    LabelledTable weights{"cw", "Central weights", "", {}, {"A"}, {}};
    for (int i = 0; i < 5; ++i) {
        cats.columns.push_back("C" + std::to_string(i));
        weights.columns.push_back("g" + std::to_string(i));
    }
    // For these two tables, column i takes palette colour i, with no rank scale.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rgb(chart_colour(i)), rgb(chart_column_colour(cats, i)));
        EXPECT_EQ(rgb(chart_colour(i)), rgb(chart_column_colour(weights, i)));
    }
}

TEST(AcceptabilityChart, FiftyAlternativesAndTwentyCategoriesStayReadable)
{
    // Fifty rows of twenty columns at 5 each, so every row sums to 100.
    LabelledTable t{"cat_accept", "Category acceptability indices", "", {}, {}, {}};
    for (int c = 0; c < 20; ++c)
        t.columns.push_back("Category number " + std::to_string(c + 1));
    for (int a = 0; a < 50; ++a) {
        t.rows.push_back("Alternative with a long name " + std::to_string(a + 1));
        for (int c = 0; c < 20; ++c)
            t.values.push_back(5);
    }

    struct Case
    {
        int width;
        int height;      // 0: the chart's own height
        double min_bar;  // least bar height
        double min_font; // least name font size
    };
    const Case cases[] = {
        {800, 0, 10, 10}, // grown tall: every bar and name readable
        {500, 0, 10, 10},
        {500, 400, 2, 5}, // squeezed into a fixed area: thin, but in order and inside
    };
    for (const Case& c : cases) {
        // A height of 0 asks acceptability_chart_height for the height at this width, so the chart
        // can grow as tall as it needs.
        const int height = c.height > 0 ? c.height : static_cast<int>(acceptability_chart_height(t, c.width));
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(height));
        Canvas canvas(c.width, height);
        const ChartLayout l = canvas.draw(t);
        ASSERT_EQ(50u, l.bars.size());
        EXPECT_GE(l.name_font, c.min_font);
        for (std::size_t i = 0; i < l.bars.size(); ++i) {
            EXPECT_GE(l.bars[i].h, c.min_bar);
            if (i > 0) {
                // Bars must run down in order without overlapping; the 0.01 allows for rounding
                // where one bar ends exactly as the next begins.
                EXPECT_GT(l.bars[i].y, l.bars[i - 1].y + l.bars[i - 1].h - 0.01) << "bars overlap at " << i;
            }
        }
        ASSERT_EQ(20u, l.swatches.size());
        const double bars_end = l.bars.back().y + l.bars.back().h;
        EXPECT_GT(l.axis_y, bars_end);
        for (std::size_t i = 0; i < l.swatches.size(); ++i) {
            const ChartRect& s = l.swatches[i];
            EXPECT_GT(s.y, l.axis_y) << "legend entry " << i << " overlaps the bars";
            EXPECT_LE(s.y + s.h, height) << "legend entry " << i << " cut off";
            EXPECT_LE(s.x + s.w, c.width);
            // Swatches on the same legend line must be more than a swatch width apart.
            if (i > 0 && s.y == l.swatches[i - 1].y) {
                EXPECT_GT(s.x, l.swatches[i - 1].x + s.w) << "legend entries overlap at " << i;
            }
            EXPECT_EQ(int(i), column_index(t, canvas.pixel(int(s.x + s.w / 2), int(s.y + s.h / 2))));
        }
    }
    // At 800 wide, the chart's own height must exceed 14 pixels per bar, or 700 for 50 bars.
    EXPECT_GT(acceptability_chart_height(t, 800), 50 * 14);
}

TEST(AcceptabilityChartFile, PngAndSvgByExtension)
{
    const std::string dir = temp_dir();
    const LabelledTable t = rank_table({"North", "South"}, 2, {70, 30, 30, 70});
    const int height = static_cast<int>(acceptability_chart_height(t, 640));

    // The extension is matched regardless of case.
    for (const char* name : {"chart.png", "CHART.PNG"}) {
        const std::string path = dir + "/" + name;
        ASSERT_NO_THROW(save_acceptability_chart(path, t, 640));
        // The first eight bytes must be the PNG file signature; the file is then read back with
        // cairo to check that it is 640 wide and as tall as acceptability_chart_height said.
        EXPECT_EQ("\x89PNG\r\n\x1a\n", file_bytes(path, 8)) << name;
        cairo_surface_t* back = cairo_image_surface_create_from_png(path.c_str());
        EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_status(back)) << name;
        EXPECT_EQ(640, cairo_image_surface_get_width(back));
        EXPECT_EQ(height, cairo_image_surface_get_height(back));
        cairo_surface_destroy(back);
        std::remove(path.c_str());
    }

    const std::string svg = dir + "/chart.Svg";
    ASSERT_NO_THROW(save_acceptability_chart(svg, t, 640));
    const std::string text = file_bytes(svg);
    // The SVG must start with its XML declaration and carry the requested width of 640.
    EXPECT_EQ(0u, text.find("<?xml")) << text.substr(0, 80);
    EXPECT_NE(std::string::npos, text.find("<svg"));
    EXPECT_NE(std::string::npos, text.find("width=\"640"));
    EXPECT_NE(std::string::npos, text.find("</svg>"));
    std::remove(svg.c_str());
    ::rmdir(dir.c_str());
}

TEST(AcceptabilityChartFile, ErrorsSayWhatIsWrongAndLeaveNoFile)
{
    const std::string dir = temp_dir();
    const LabelledTable t = rank_table({"North"}, 1, {100});
    struct Case
    {
        std::string path;
        const char* message;
    };
    // The cases are a wrong extension, no extension, .png that is not the final extension, a name
    // that is only "png" without a dot, a folder that does not exist, and the folder itself.
    const Case cases[] = {
        {dir + "/chart.jpg", "Unknown chart file type; the name must end in .png or .svg"},
        {dir + "/chart", "Unknown chart file type"},
        {dir + "/chart.png.txt", "Unknown chart file type"},
        {dir + "/png", "Unknown chart file type"},
        {dir + "/missing/chart.png", "Cannot be opened for writing (no such file or directory in the folder"},
        {dir + "/missing/chart.svg", "Cannot be opened for writing (no such file or directory in the folder"},
        {dir, "Unknown chart file type"},
    };
    for (const Case& c : cases) {
        try {
            save_acceptability_chart(c.path, t);
            ADD_FAILURE() << c.path << ": no error";
        } catch (const std::string& e) {
            // Errors are thrown as std::string; only the start of the message is compared, because
            // the text after it can vary.
            EXPECT_EQ(0u, e.find(c.message)) << c.path << ": " << e;
        }
        // The folder itself exists before the call, so only the other paths are checked for
        // leftover files.
        if (c.path != dir) {
            EXPECT_FALSE(exists(c.path)) << c.path;
        }
    }
    // Only the last path component counts: a folder named with .png does not make the path a PNG.
    EXPECT_EQ(ChartFileType::unknown, chart_file_type(dir + ".png/chart"));
    // Dots in folder names are ignored, and the extension matches regardless of case.
    EXPECT_EQ(ChartFileType::svg, chart_file_type("a.b/c.SVG"));

    // A device: nothing is written into or over it.
    if (exists("/dev/full")) {
        for (const std::string ext : {".png", ".svg"}) {
            const std::string link = dir + "/full" + ext;
            // A link named like a chart file that points at a device; saving must refuse it as not
            // a regular file, and because exists() follows the link, the device must still be
            // there afterwards.
            ASSERT_EQ(0, ::symlink("/dev/full", link.c_str()));
            try {
                save_acceptability_chart(link, t);
                ADD_FAILURE() << link << ": no error";
            } catch (const std::string& e) {
                EXPECT_EQ(0u, e.find("Cannot be opened for writing (not a regular file)")) << e;
            }
            EXPECT_TRUE(exists("/dev/full"));
            ::unlink(link.c_str());
        }
    }
    ::rmdir(dir.c_str());
}

TEST(AcceptabilityChartFile, NamesFromSingleByteFilesAreDrawnAndBadTextIsAnError)
{
    // A model file written on a Latin-1 system: its names arrive as UTF-8.
    Model m = make_default_model(SMAA_3, 2, 1, 2);
    // Each x is a placeholder that is replaced by a raw Latin-1 byte after the model is written,
    // so the file holds single-byte text; read_model must return the names as UTF-8.
    m.alt_names = {"Zxrich", "Malmxe"};
    std::ostringstream out;
    write_model(out, m);
    std::string text = out.str();
    for (char& c : text)
        if (c == 'x')
            c = '\xFC'; // u with diaeresis in Latin-1
    std::istringstream in(text);
    const Model read = read_model(in);
    ASSERT_EQ("Z\xC3\xBCrich", read.alt_names[0]);

    // Its names are drawn: dark pixels left of the bars.
    const LabelledTable t = rank_table(read.alt_names, 2, {60, 40, 40, 60});
    Canvas canvas(640, 300);
    const ChartLayout l = canvas.draw(t);
    // Counts pixels whose low (blue) byte is under 0x80 in the name column, across the height of
    // the first bar.
    int dark = 0;
    for (int y = static_cast<int>(l.bars[0].y); y < static_cast<int>(l.bars[0].y + l.bars[0].h); ++y)
        for (int x = 0; x < static_cast<int>(l.name_right); ++x)
            dark += (canvas.pixel(x, y) & 0xFF) < 0x80;
    EXPECT_GT(dark, 20);

    // Text that is not UTF-8 cannot be drawn: an error, not a blank picture,
    // and the file that was there stays.
    const std::string dir = temp_dir();
    const std::string path = dir + "/chart.png";
    {
        // The temporary stream writes "old chart" and closes at the end of the statement, so the
        // file already exists before the failing save.
        std::ofstream(path) << "old chart";
    }
    // A lone 0xFC byte is not valid UTF-8, so rendering to either type must throw, not draw a
    // blank picture.
    const LabelledTable bad = rank_table({"Z\xFCrich"}, 1, {100});
    for (ChartFileType type : {ChartFileType::png, ChartFileType::svg})
        EXPECT_THROW(render_acceptability_chart(type, bad), std::string);
    try {
        save_acceptability_chart(path, bad);
        ADD_FAILURE() << "no error";
    } catch (const std::string& e) {
        EXPECT_EQ(0u, e.find("The chart cannot be drawn (")) << e;
    }
    // The failed save must leave the existing file's content as it was.
    EXPECT_EQ("old chart", file_bytes(path));
    std::remove(path.c_str());
    ::rmdir(dir.c_str());
}
