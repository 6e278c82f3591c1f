// How messages are put together: a place joins a larger one after a comma,
// anything else after a colon; sentences lose a full stop but keep names.
#include "messages.h"

#include <gtest/gtest.h>

#include <cerrno>

TEST(Messages, APlaceJoinsTheLargerPlaceItIsIn)
{
    const struct
    {
        const char* message;
        const char* joined;
    } cases[] = {
        {"Line 3, header, method: 'x' is not a whole number",
         "File 'a.tvk', line 3, header, method: 'x' is not a whole number"},
        {"Criterion 'Price': the scale is 5 to 5", "File 'a.tvk', criterion 'Price': the scale is 5 to 5"},
        {"Cutting level (lambda): the minimum 2 is outside 0 to 1",
         "File 'a.tvk', cutting level (lambda): the minimum 2 is outside 0 to 1"},
        {"Cannot be opened for reading (no such file or directory)",
         "File 'a.tvk': cannot be opened for reading (no such file or directory)"},
        // A word in capitals or a quoted name keeps its case.
        {"SMAA-TRI takes no ordinal criteria", "File 'a.tvk': SMAA-TRI takes no ordinal criteria"},
        {"'x' is not a number", "File 'a.tvk': 'x' is not a number"},
        {"", "File 'a.tvk'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.joined, at_place("File 'a.tvk'", c.message));
}

TEST(Messages, SentencesStartCapitalisedAndEndWithoutAFullStop)
{
    EXPECT_EQ("No application handles this file", sentence("no application handles this file."));
    EXPECT_EQ("The name 'Ab...'", sentence("The name 'Ab...'"));
    EXPECT_EQ("Names such as 'x' ...", sentence("Names such as 'x' ..."));
    EXPECT_EQ("SMAA-2", sentence("SMAA-2."));
    EXPECT_EQ("'x' is not a number", sentence("'x' is not a number"));
    EXPECT_EQ("", sentence(""));
    EXPECT_EQ("Cannot be opened for reading (is a directory)", cannot_open_for_reading(EISDIR));
    EXPECT_EQ("'" + std::string(40, 'x') + "...'", quoted(std::string(41, 'x')));
}
