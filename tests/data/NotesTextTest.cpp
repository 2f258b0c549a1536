// The two notes documents as the windows receive them: cp1252, CR LF, their fixed line counts,
// and no line wider than the viewer's 72 columns of the fixed-pitch font.
#include "TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct NotesCase {
    const char* file;
    std::size_t lines;
};

class NotesTextTest : public testing::TestWithParam<NotesCase> {};

TEST_P(NotesTextTest, FitsTheViewer) {
    const std::string bytes =
        ReadWholeFile(std::string(ZIPLO_SOURCE_DATA_DIR) + "/notes/" + GetParam().file);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    std::vector<std::string> lines;
    // The step is taken in the body, past each CR LF. As the file ends in CR LF, no empty last
    // line is added to the count.
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t end = bytes.find("\r\n", start);
        // Has to stop the test: npos + 2 would wrap round to 1 and the loop would start again near
        // the beginning.
        ASSERT_NE(end, std::string::npos);
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    EXPECT_EQ(lines.size(), GetParam().lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // In cp1252 each character is one byte, so the byte count is the width in columns.
        EXPECT_LE(line.size(), 72u) << "line " << i + 1 << ": " << line;
        // The explicit length 4 keeps the NUL in the set, which would otherwise end the string.
        EXPECT_EQ(line.find_first_of(std::string("\t\r\n\0", 4)), std::string::npos)
            << "line " << i + 1;
        EXPECT_TRUE(line.empty() || line.back() != ' ') << "line " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, NotesTextTest,
                         testing::Values(NotesCase{"usage-notes.txt", 554},
                                         NotesCase{"mail-notes.txt", 148}),
                         [](const testing::TestParamInfo<NotesCase>& param) {
                             // Test names may not contain the dot and hyphen of the file names, so
                             // the first letter chooses a plain word.
                             return std::string(param.param.file[0] == 'u' ? "Usage" : "Mail");
                         });

} // namespace
