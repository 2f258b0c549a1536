// The one CSV reader, in memory and a chunk at a time: one table of cases, the record limit,
// the lines it names, and records that cross chunks.
#include "CaseName.h"

#include "text/Csv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testing::HasSubstr;
using Records = std::vector<std::vector<std::string>>;

// A source that hands out the text at most chunk bytes at a time.
CsvSource ChunksOf(const std::string& text, std::size_t chunk) {
    // The lambda refers to the text instead of copying it, so the string must outlive the reader.
    // Its position lives in the capture, which is why it is mutable, and each call goes on where
    // the last one stopped.
    return [&text, chunk, at = std::size_t{0}](char* into, std::size_t room) mutable {
        // The position never passes the end of the text, so the subtraction cannot wrap. Once all
        // is handed out the result is 0, which tells the reader that the source is at its end.
        const std::size_t n = std::min({chunk, room, text.size() - at});
        std::memcpy(into, text.data() + at, n);
        at += n;
        return n;
    };
}

// Fields and Lines have one element for each record, in the same order; Lines holds the line
// number the reader gave that record.
struct Read {
    Records Fields; // each field's text, quotes taken off
    std::vector<std::size_t> Lines;
    std::string Rebuilt; // the records and their line ends, one after another
};

// Runs the reader to its end and keeps copies of what it gave. A CsvError from Next passes through
// to the caller, and the records read until then are lost.
Read ReadAll(CsvReader& reader, char separator) {
    // The separator has to be set before the first record is read, since it decides where fields
    // end.
    reader.SetSeparator(separator);
    Read read;
    CsvRecordView record;
    std::string scratch;
    while (reader.Next(record)) {
        std::vector<std::string> fields;
        for (const std::string_view f : record.Fields) {
            // The text is copied at once, because the record and the scratch string are both used
            // again for what follows.
            fields.emplace_back(FieldText(f, scratch));
        }
        read.Fields.push_back(std::move(fields));
        read.Lines.push_back(record.Line);
        // Joining each record's raw text and line end must give back the input exactly, which
        // shows that no byte is dropped or read twice, quotes included.
        read.Rebuilt.append(record.Text).append(record.LineEnd);
    }
    return read;
}

// The lines give where each record starts, counted from 1, and need as many elements as there are
// records.
struct CsvCase {
    const char* name;
    std::string text;
    char separator;
    Records records;
    std::vector<std::size_t> lines;
};

// GoogleTest finds this function by the parameter's type and uses it to print a case, so a failure
// shows the case name instead of all its text.
void PrintTo(const CsvCase& c, std::ostream* os) {
    *os << c.name;
}

class CsvReaderCaseTest : public testing::TestWithParam<CsvCase> {};

TEST_P(CsvReaderCaseTest, ReadsTheSameInMemoryAndAtAnyChunkSize) {
    const CsvCase& c = GetParam();
    CsvReader inMemory(std::string_view(c.text));
    const Read whole = ReadAll(inMemory, c.separator);
    EXPECT_EQ(whole.Fields, c.records);
    EXPECT_EQ(whole.Lines, c.lines);
    EXPECT_EQ(whole.Rebuilt, c.text);
    // A chunk of 1 splits every pair the reader must see together, such as CR LF or a doubled
    // quote; 64 holds most of the short cases whole.
    for (const std::size_t chunk : {1, 2, 3, 7, 64}) {
        CsvReader chunked(ChunksOf(c.text, chunk), chunk);
        const Read got = ReadAll(chunked, c.separator);
        EXPECT_EQ(got.Fields, c.records) << chunk;
        EXPECT_EQ(got.Lines, c.lines) << chunk;
        EXPECT_EQ(got.Rebuilt, c.text) << chunk;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvReaderCaseTest,
    testing::Values(
        CsvCase{"CrLf", "A;B\r\n1;2\r\n", ';', {{"A", "B"}, {"1", "2"}}, {1, 2}},
        CsvCase{"LfCrAndNoLastLineEnd",
                "A,B\n1,2\r3,4",
                ',',
                {{"A", "B"}, {"1", "2"}, {"3", "4"}},
                {1, 2, 3}},
        CsvCase{"QuotedSeparator", "\"VIA A; B\";1\r\n", ';', {{"VIA A; B", "1"}}, {1}},
        CsvCase{"DoubledQuote", "\"VIA \"\"X\"\"\",2\n", ',', {{"VIA \"X\"", "2"}}, {1}},
        CsvCase{
            "QuoteInsideUnquotedFieldIsText", "VIA 5\" BIS;1\n", ';', {{"VIA 5\" BIS", "1"}}, {1}},
        CsvCase{"LineEndsInsideQuotes",
                "\"A\r\nB\nC\";1\r\nD;2",
                ';',
                {{"A\r\nB\nC", "1"}, {"D", "2"}},
                {1, 4}},
        CsvCase{"EmptyFields", ";;\n", ';', {{"", "", ""}}, {1}},
        CsvCase{"QuotedEmptyField", "\"\"\n", ';', {{""}}, {1}},
        CsvCase{"BlankLinesAreBlankRecords",
                "A;B\r\n\r\n\n1;2\r\n",
                ';',
                {{"A", "B"}, {""}, {""}, {"1", "2"}},
                {1, 2, 3, 4}},
        CsvCase{"TextAfterClosingQuoteKept", "\"A\"B;C", ';', {{"AB", "C"}}, {1}},
        CsvCase{"OtherSeparatorIsText", "A,B;C", ';', {{"A,B", "C"}}, {1}},
        CsvCase{"HeaderOnly", "COMUNE;CAP\r\n", ';', {{"COMUNE", "CAP"}}, {1}},
        CsvCase{"DuplicateHeaderNames",
                "CAP;CAP;COMUNE\r\n1;2;X\r\n",
                ';',
                {{"CAP", "CAP", "COMUNE"}, {"1", "2", "X"}},
                {1, 2}},
        CsvCase{"ByteOrderMarkIsTheFirstFieldsUntilSkipped",
                "\xEF\xBB\xBF"
                "A;B\n",
                ';',
                {{"\xEF\xBB\xBF"
                  "A",
                  "B"}},
                {1}},
        // Fields are searched sixteen bytes at a time: ends before, on and after a block's end.
        CsvCase{"LongFieldsEndAnywhereInABlock",
                std::string(15, 'A') + ";" + std::string(16, 'B') + ";" + std::string(17, 'C') +
                    "\r\n" + std::string(31, 'D') + "," + std::string(33, 'E') + "\n" +
                    std::string(20, '\xE0') + ";x\r" + std::string(16, 'F'),
                ';',
                {{std::string(15, 'A'), std::string(16, 'B'), std::string(17, 'C')},
                 {std::string(31, 'D') + "," + std::string(33, 'E')},
                 {std::string(20, '\xE0'), "x"},
                 {std::string(16, 'F')}},
                {1, 2, 3, 4}},
        CsvCase{"Empty", "", ';', {}, {}}),
    CaseName{});

TEST(CsvReaderTest, ByteOrderMarkIsSkippedOutsideAnyRecord) {
    const std::string text = "\xEF\xBB\xBFH;I\r\nA;B\r\n";
    CsvReader reader(ChunksOf(text, 2), 2);
    // With chunks of two bytes the mark is split, so only its first two bytes are checked here.
    ASSERT_EQ(reader.Peek().substr(0, 2), "\xEF\xBB");
    CsvReader whole{std::string_view(text)};
    EXPECT_EQ(whole.Peek().substr(0, 3), "\xEF\xBB\xBF");
    // The mark is skipped before any record is read; otherwise it would become part of the first
    // field, as the case in the table above shows.
    whole.Skip(3);
    const Read read = ReadAll(whole, ';');
    EXPECT_EQ(read.Fields, (Records{{"H", "I"}, {"A", "B"}}));
    // The skipped bytes count as consumed: 3 for the mark and 5 for each record make 13.
    EXPECT_EQ(whole.BytesConsumed(), text.size());
}

// Only the first line decides, so the semicolons in the second line of "A,B,C" change nothing. A
// separator inside quotes does not count, a tie as in "A;B,C" goes to the semicolon, and 0 means
// that the line has neither.
TEST(CsvReaderTest, DetectsTheSeparatorOnTheFirstLineOutsideQuotes) {
    EXPECT_EQ(DetectSeparator("A;B;C\r\n1,2;3"), ';');
    EXPECT_EQ(DetectSeparator("A,B,C\n1;2;3;4"), ',');
    EXPECT_EQ(DetectSeparator("\"A;B\",C\n"), ',');
    EXPECT_EQ(DetectSeparator("A;B,C"), ';');
    EXPECT_EQ(DetectSeparator("DENOMINAZIONE\nA;B;C"), 0);
    EXPECT_EQ(DetectSeparator(""), 0);
}

// The error a reading of text gives, in memory and in chunks of the given size.
std::vector<std::string> ErrorsOf(const std::string& text, std::size_t chunk) {
    std::vector<std::string> errors;
    const auto read = [&](CsvReader& reader) {
        try {
            ReadAll(reader, ';');
            // A reading that succeeds leaves an entry too. With an empty list the callers' loops
            // would check nothing and pass.
            errors.push_back("no error");
        } catch (const CsvError& e) {
            errors.push_back(e.what());
        }
    };
    // The lambda catches what reading throws; this outer try is for an error thrown while the
    // reader in memory is being built.
    try {
        CsvReader inMemory{std::string_view(text)};
        read(inMemory);
    } catch (const CsvError& e) {
        errors.push_back(e.what());
    }
    CsvReader chunked(ChunksOf(text, chunk), chunk);
    read(chunked);
    return errors;
}

TEST(CsvReaderTest, AnUnclosedQuoteNamesItsLine) {
    const std::string text = "A;B\r\n1;2\r\n\"VIA ROMA;3\r\n4;5\r\n";
    for (const std::string& error : ErrorsOf(text, 5)) {
        EXPECT_EQ(error, "line 3: a quoted field is not closed");
    }
}

TEST(CsvReaderTest, ANulByteIsRefusedWithItsLine) {
    // The length is given because the literal holds a NUL and would otherwise end after "X;".
    // Three records of 5 bytes and a last one of 6 make 21.
    const std::string text = std::string("A;B\r\n1;2\r\n3;4\r\nX;\0Y\r\n", 21);
    for (const std::size_t chunk : {4, 64, 1 << 20}) {
        for (const std::string& error : ErrorsOf(text, chunk)) {
            EXPECT_EQ(error, "line 4: a NUL byte: the file is not CSV text") << chunk;
        }
    }
}

TEST(CsvReaderTest, AMillionByteFieldIsReadWholeAndTwoMebibytesAreRefused) {
    const std::string big(1'000'000, 'x');
    const std::string fits = "A;B\r\n1;" + big + "\r\n2;3\r\n";
    // In chunks of 4096 bytes the big field arrives in about 245 pieces, so the reader has to
    // gather one record over many reads; with 1 MiB the whole text comes at once.
    for (const std::size_t chunk : {std::size_t{4096}, std::size_t{1} << 20}) {
        CsvReader reader(ChunksOf(fits, chunk), chunk);
        const Read read = ReadAll(reader, ';');
        // The number of records is asserted first, as the next line indexes into the second one.
        ASSERT_EQ(read.Fields.size(), 3u);
        EXPECT_EQ(read.Fields[1][1], big);
        EXPECT_EQ(read.Lines, (std::vector<std::size_t>{1, 2, 3}));
    }
    // A quoted field is a record that never ends as far as the reader can see.
    for (const std::string& tooLong : {"A;B\r\n1;2\r\n3;" + std::string(2 << 20, 'y') + "\r\n",
                                       "A;B\r\n1;\"" + std::string(2 << 20, 'y') + "\"\r\n"}) {
        for (const std::string& error : ErrorsOf(tooLong, 65536)) {
            EXPECT_THAT(error, HasSubstr("a record is longer than 1 MiB"));
            EXPECT_THAT(error, testing::StartsWith("line "));
        }
    }
    // The limit is the record's own length: the largest record allowed passes.
    const std::string limit = "A\n" + std::string(CsvRecordLimit, 'z') + "\r\nB\n";
    // The record of z's is exactly as long as the limit and its CR LF comes on top, so the line
    // end must not be counted.
    CsvReader reader(ChunksOf(limit, 1 << 20), 1 << 20);
    EXPECT_EQ(ReadAll(reader, ';').Fields.size(), 3u);
}

TEST(CsvReaderTest, RecordsThatCrossChunksComeOutWhole) {
    // Chunks of 16 bytes: every record below spans at least one chunk boundary, some inside a
    // quoted field, some between CR and LF, some inside a doubled quote.
    std::string text = "COMUNE;INDIRIZZO;CAP\r\n";
    Records expected{{"COMUNE", "INDIRIZZO", "CAP"}};
    for (int i = 0; i < 40; ++i) {
        // The street is written as it stands in the file, with doubled quotes; the expected field
        // has single ones, while the separator and the CR LF inside the quotes stay.
        const std::string street = "VIA \"\"NUMERO\"\" " + std::to_string(i) + ";\r\nINTERNO";
        text += "Bologna;\"" + street + "\";401" + std::to_string(10 + i) + "\r\n";
        expected.push_back({"Bologna", "VIA \"NUMERO\" " + std::to_string(i) + ";\r\nINTERNO",
                            "401" + std::to_string(10 + i)});
    }
    // Chunk sizes that differ by a byte or more move the boundaries, so they fall on different
    // bytes of the records.
    for (const std::size_t chunk : {16, 17, 31}) {
        CsvReader reader(ChunksOf(text, chunk), chunk);
        const Read read = ReadAll(reader, ';');
        EXPECT_EQ(read.Fields, expected) << chunk;
        EXPECT_EQ(read.Rebuilt, text) << chunk;
        EXPECT_EQ(read.Lines.back(), 80u) << chunk; // each record spans two lines
    }
}

TEST(CsvReaderTest, AReadErrorIsReported) {
    // The return type is spelled out because a body that only throws would be taken to return
    // void.
    CsvReader reader([](char*, std::size_t) -> std::size_t { throw CsvError("read error: EIO"); },
                     16);
    CsvRecordView record;
    // The reader is built outside this check, so the source's error has to come out of Next and
    // not out of the constructor.
    EXPECT_THROW(reader.Next(record), CsvError);
}

} // namespace
