/*
 * Checks reading a file in one go under a size cap, and quoting a piece of a line for a message.
 * Each read ends in one of three states, read, missing or failed, and a failure carries an error
 * text and no content. The tests make real files, folders and a FIFO in a fresh directory, so the
 * answers come from the file system.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/whole_file.h"
#include "tests/support/test_files.h"

namespace drift {
namespace {

namespace fs = std::filesystem;
using drift::testing::freshDir;
using drift::testing::putFile;

TEST(WholeFile, ReadsARegularFileWholeAndTellsMissingFromFailed) {
    const fs::path dir = freshDir();
    // The length 14 is given because the text has a zero byte after the line end: 8 characters,
    // the line end, the zero and "tail". Built without a length, the string would stop at 9 bytes
    // and the test could not show that reading goes past a zero.
    putFile(dir / "a.json", std::string("{\"x\": 1}\n\0tail", 14));
    WholeFile got = readWholeFile((dir / "a.json").string(), 100);
    EXPECT_EQ(got.status, WholeFile::Status::Read);
    EXPECT_EQ(got.text, std::string("{\"x\": 1}\n\0tail", 14));

    EXPECT_EQ(readWholeFile((dir / "none.json").string(), 100).status, WholeFile::Status::Missing);
    // A regular file where a directory of the path should be: the file cannot exist.
    EXPECT_EQ(readWholeFile((dir / "a.json" / "b.json").string(), 100).status, WholeFile::Status::Missing);
}

// A path that exists but holds no regular file, and the exact error text expected for it.
struct NotAFileCase {
    const char* label;
    std::string path;
    const char* error;
};

TEST(WholeFile, FailsAtOnceOnWhatIsNotARegularFile) {
    const fs::path dir = freshDir();
    fs::create_directory(dir / "folder.json");
    // Asserted, because without the pipe the FIFO case would meet a missing file instead.
    ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);
    const NotAFileCase cases[] = {
        {"directory", (dir / "folder.json").string(), "is a directory"},
        // A FIFO with no writer would block a plain open or read for ever.
        {"FIFO", (dir / "pipe.json").string(), "is a FIFO"},
        // A device never ends: reading it whole would take all memory.
        {"device", "/dev/zero", "is a device"},
    };
    for (const NotAFileCase& c : cases) {
        const WholeFile got = readWholeFile(c.path, 1 << 20);
        EXPECT_EQ(got.status, WholeFile::Status::Failed) << c.label;
        EXPECT_EQ(got.error, c.error) << c.label;
        EXPECT_TRUE(got.text.empty()) << c.label;
    }
}

TEST(WholeFile, AFileOverTheCapFailsOrIsCutAsAsked) {
    const fs::path dir = freshDir();
    putFile(dir / "big.txt", std::string(1001, '7'));
    // One file is a byte over the cap and one exactly at it: the cap itself is still allowed, so
    // 1000 bytes are read and 1001 are refused.
    putFile(dir / "exact.txt", std::string(1000, '7'));
    const WholeFile refused = readWholeFile((dir / "big.txt").string(), 1000);
    EXPECT_EQ(refused.status, WholeFile::Status::Failed);
    EXPECT_EQ(refused.error, "is larger than 1000 bytes");
    EXPECT_TRUE(refused.text.empty());
    EXPECT_EQ(readWholeFile((dir / "exact.txt").string(), 1000).status, WholeFile::Status::Read);
    // Truncation makes the same file count as read, with its first 1000 bytes and no sign in the
    // status that a byte was dropped.
    const WholeFile cut = readWholeFile((dir / "big.txt").string(), 1000, OverCap::Truncate);
    EXPECT_EQ(cut.status, WholeFile::Status::Read);
    EXPECT_EQ(cut.text, std::string(1000, '7'));
}

TEST(WholeFile, QuotesAShortPrintablePieceOfALine) {
    EXPECT_EQ(quotePiece("10 tap 1 2"), "10 tap 1 2");
    // Six bytes with an explicit length, as one of them is zero. The tab, the zero and the byte
    // 0xff each become one question mark, so the length stays the same.
    EXPECT_EQ(quotePiece(std::string("a\tb\0c\xff", 6)), "a?b?c?");
    const std::string piece = quotePiece(std::string(std::size_t{10} * 1024 * 1024, 'x'));
    // Without a limit argument 60 characters are kept. The dots come on top of the limit, as the
    // next line shows too: limit 3 gives "abc...".
    EXPECT_EQ(piece, std::string(60, 'x') + "...");
    EXPECT_EQ(quotePiece("abcdef", 3), "abc...");
}

}  // namespace
}  // namespace drift
