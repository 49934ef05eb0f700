// Packed disk images (".adz", ".dms") and WHDLoad archives (".lha", ".lzx"),
// loose and zipped: found by the search, identified by the disk they hold, kept
// by the rescan cache, and damaged ones shown as damaged archives are.

#include "data/CrcText.h"
#include "data/IniStore.h"
#include "platform/linux/LibzipReader.h"
#include "platform/linux/PosixFileSystem.h"
#include "platform/linux/XdmsUnpacker.h"
#include "platform/memory/MemoryServices.h"
#include "scanner/CollectionCommit.h"
#include "scanner/DamagedImage.h"
#include "scanner/GzipDiskCrc.h"
#include "scanner/IdentifyDisks.h"
#include "scanner/ScanCache.h"
#include "tests/support/DiskWithCrc.h"
#include "tests/support/DmsFixture.h"
#include "tests/support/RecordingScanProgress.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPrograms.h"
#include "tests/support/ZipFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>

using testing_support::CrcOf;
using testing_support::ReadFile;
using testing_support::RunProgram;
using testing_support::TempFolder;
using testing_support::WriteFile;
using testing_support::WriteZip;

namespace {

/// For a cache that remembers every file of the test.
constexpr int64_t FAR_FUTURE_NS = 4'000'000'000'000'000'000;

/// A disk of `size` bytes that compresses as real disks do: a boot block and
/// files of varied bytes, and runs of zeros between them.
std::string Disk(unsigned seed, std::size_t size = scanner::DD_DISK_BYTES)
{
    // Works in 4096-byte blocks. Every third block (index 2, 5, 8 …) stays zero, and the others
    // are filled from a linear congruential sequence. Each byte takes high bits of the state mod
    // 40 above 'A', so filled blocks use 40 symbols and gzip shrinks them only partly, while zero
    // blocks shrink to almost nothing.
    std::string disk(size, '\0');
    // Multiplying spreads nearby seeds apart, and the +1 keeps seed 0 from starting at state 0.
    unsigned state = seed * 2654435761u + 1;
    for (std::size_t at = 0; at < size; at += 4096) {
        if ((at / 4096) % 3 == 2)
            continue;
        // The min cuts the last block short when `size` is not a multiple of 4096; for the
        // 5000-byte disk, the second block holds 904 bytes.
        for (std::size_t i = at; i < std::min(size, at + 4096); ++i) {
            state = state * 1103515245u + 12345u;
            disk[i] = static_cast<char>((state >> 16) % 40 + 'A');
        }
    }
    return disk;
}

/// `content` packed by the real gzip with `options`, in `folder`.
std::string Gzip(const TempFolder& folder, const std::string& content, std::vector<std::string> options = {})
{
    // Every call reuses the same file name. -f lets gzip overwrite the previous call's packed.gz,
    // and gzip removes `packed` once it has written the .gz, which is the file read back.
    const std::string path = folder.Path() + "packed";
    WriteFile(path, content);
    std::vector<std::string> arguments { "gzip", "-f" };
    // Options are placed before the path, where gzip reads them.
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back(path);
    EXPECT_EQ(RunProgram(arguments), 0) << "gzip";
    return ReadFile(path + ".gz");
}

/// The reason ReadGzipDiskCrc() gives for `packed`; empty when it reads.
std::string DamageOf(const std::string& packed)
{
    // Only DamagedImage is caught; any other exception propagates and fails the test.
    try {
        scanner::ReadGzipDiskCrc(packed, platform::MAX_EXTRACTED_SIZE);
    } catch (const scanner::DamagedImage& damage) {
        return damage.what();
    }
    return {};
}

} // namespace

TEST(GzipDiskCrcTest, TheTrailerNamesAFloppyAndAnythingElseIsDecompressed)
{
    TempFolder folder;
    const std::string dd = Disk(1);
    const std::string hd = Disk(2, scanner::HD_DISK_BYTES);
    const std::string small = Disk(3, 5000);
    const std::string dd_gz = Gzip(folder, dd);
    struct Case {
        const char* name;
        std::string packed;
        std::string disk;
        scanner::GzipReading reading;
    };
    // The Trailer reading is expected only where the file is one gzip member whose uncompressed
    // size is that of a DD or HD floppy. Two members, another size or an empty disk are expected
    // to be inflated. Either way, the CRC must equal that of the disk.
    const Case cases[] = {
        { "gzip, with the file's name in the header", dd_gz, dd, scanner::GzipReading::Trailer },
        { "gzip -n, no name", Gzip(folder, dd, { "-n" }), dd, scanner::GzipReading::Trailer },
        { "high density, gzip -9", Gzip(folder, hd, { "-9" }), hd, scanner::GzipReading::Trailer },
        { "two members, a half disk each",
            Gzip(folder, dd.substr(0, dd.size() / 2)) + Gzip(folder, dd.substr(dd.size() / 2)), dd,
            scanner::GzipReading::Inflated },
        { "not a floppy's size", Gzip(folder, small), small, scanner::GzipReading::Inflated },
        { "an empty disk", Gzip(folder, ""), "", scanner::GzipReading::Inflated },
        // The last trailer names a floppy, but the members before it make the file
        // too long for one.
        { "a high-density member before a double-density one", Gzip(folder, hd) + dd_gz, hd + dd,
            scanner::GzipReading::Inflated },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const scanner::GzipDiskCrc read = scanner::ReadGzipDiskCrc(c.packed, platform::MAX_EXTRACTED_SIZE);
        EXPECT_EQ(read.crc, CrcOf(c.disk));
        EXPECT_EQ(read.reading, c.reading);
    }

    std::string corrupt = Gzip(folder, small);
    // Flipping bits in a byte in the middle of the deflate stream breaks the compressed data; the
    // regular expression below accepts any detail in the parentheses.
    corrupt[corrupt.size() / 2] = static_cast<char>(corrupt[corrupt.size() / 2] ^ 0x55);
    std::string wrong_crc = Gzip(folder, small);
    // A gzip member ends with the CRC-32 of its data and then its size, four bytes each, so size -
    // 8 is the first byte of the stored CRC-32. The data still inflates, but the check fails.
    wrong_crc[wrong_crc.size() - 8] = static_cast<char>(wrong_crc[wrong_crc.size() - 8] ^ 1);
    struct Damage {
        const char* name;
        std::string packed;
        std::string reason; ///< a regular expression
    };
    // Every cut, wherever it falls, must give the same reason. That includes a second member cut
    // short after a complete first one, and a trailer that claims more data than the file holds.
    const Damage damages[] = {
        { "no gzip file", "ADOS" + dd.substr(0, 1000), "Not a gzip file" },
        { "an empty file", "", "The file is truncated" },
        { "cut in the header", dd_gz.substr(0, 6), "The file is truncated" },
        { "cut in the middle", dd_gz.substr(0, dd_gz.size() / 2), "The file is truncated" },
        { "cut before the trailer", dd_gz.substr(0, dd_gz.size() - 8), "The file is truncated" },
        { "a changed byte in the data", corrupt, "The data is corrupt \\(.+\\)" },
        { "a CRC-32 that does not match", wrong_crc, "The data is corrupt \\(incorrect data check\\)" },
        { "a second member cut short", dd_gz + dd_gz.substr(0, 100), "The file is truncated" },
        // Too short to hold the floppy its trailer claims.
        { "a bare header and a trailer claiming a floppy",
            std::string("\x1f\x8b\x08\0\0\0\0\0\0\x03", 10) + std::string("\x12\x34\x56\x78\0\xc0\x0d\0", 8),
            "The file is truncated" },
        { "more than the limit", Gzip(folder, std::string(platform::MAX_EXTRACTED_SIZE + 1, '\0')),
            "It holds more than 67108864 bytes" },
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        // regex_match must match the whole reason, so extra text fails. DamageOf is called a
        // second time only to print the reason on failure.
        EXPECT_TRUE(std::regex_match(DamageOf(d.packed), std::regex(d.reason))) << DamageOf(d.packed);
    }
}

TEST(DmsFixtureTest, XdmsUnpacksTheStoredTracksToTheDisk)
{
    // A result below zero from RunProgram is taken to mean xdms cannot be run, and the test is
    // skipped rather than failed.
    if (RunProgram({ "xdms" }) < 0)
        GTEST_SKIP() << "xdms is not installed";
    TempFolder folder;
    const std::string disk = Disk(4);
    WriteFile(folder.Path() + "disk.dms", testing_support::StoredDms(disk));
    // The command-line tool unpacks the fixture first, so a fault in StoredDms is told apart from
    // one in XdmsUnpacker.
    ASSERT_EQ(RunProgram({ "xdms", "-q", "u", folder.Path() + "disk.dms", "+" + folder.Path() + "disk.adf" }), 0);
    EXPECT_EQ(ReadFile(folder.Path() + "disk.adf"), disk);

    platform::linux_desktop::XdmsUnpacker xdms;
    const platform::DmsUnpacked unpacked = xdms.Unpack(testing_support::StoredDms(disk), scanner::DD_DISK_BYTES);
    EXPECT_EQ(unpacked.error, "");
    EXPECT_EQ(unpacked.disk, disk);
    std::string damaged = testing_support::StoredDms(disk);
    damaged[5000] = static_cast<char>(damaged[5000] ^ 1);
    // One flipped byte inside the stored track data makes xdms report a track CRC error, and the
    // unpacker passes that text on as its error.
    EXPECT_EQ(xdms.Unpack(damaged, scanner::DD_DISK_BYTES).error, "xdms: track data CRC error !");
    // A limit below the disk's size is refused with a message that names the limit.
    EXPECT_EQ(xdms.Unpack(testing_support::StoredDms(disk), 100000).error, "It holds more than 100000 bytes");
    // A file holding only the four-byte signature yields no disk and some error; the exact error
    // text is not checked.
    EXPECT_EQ(xdms.Unpack("DMS!", scanner::DD_DISK_BYTES).disk, "");
    EXPECT_NE(xdms.Unpack("DMS!", scanner::DD_DISK_BYTES).error, "");
}

namespace {

/// A game database of `games` games of one to three disks, and the scans of
/// trees that hold their disks in the various forms.
class PackedImagesTest : public ::testing::Test {
protected:
    // Each game has game % 3 + 1 disks: 1, 2, 3, 1, 2, 3, twelve disks in all. The ADZ test
    // asserts this as the number of '=' in the reference collection.
    static constexpr int GAMES = 6;

    PackedImagesTest()
    {
        std::string database;
        // Each game gets its own section, named by its first letter. Its line's value holds, for
        // every disk, the CRC text, "05" and, when the game has more than one disk, the disk count
        // as two digits. It ends with "A" and 1000 plus the game number. Lines end in CRLF.
        for (int game = 0; game < GAMES; ++game) {
            const int disks = game % 3 + 1;
            std::string entry;
            for (int disk = 1; disk <= disks; ++disk)
                entry += data::CrcText(CrcOf(GameDisk(game, disk))) + "05"
                    + (disks == 1 ? "" : "0" + std::to_string(disks));
            database += std::string("[") + Name(game)[0] + "]\r\n" + Name(game) + "=" + entry + "A"
                + std::to_string(1000 + game) + "\r\n";
        }
        WriteFile(app.Path() + "zarvo.dat", database);
        // boxcrc is filled from the written file through IniStore, the way the program reads its
        // database.
        data::IniStore(files, app.Path() + "zarvo.dat").ListAllLines(boxcrc);
    }

    static std::string Name(int game) { return std::string(1, static_cast<char>('A' + game)) + "game"; }
    // The seed 10 * game + disk differs for every disk of the six games, because no game has more
    // than three disks, so no two disks share a CRC.
    static std::string GameDisk(int game, int disk) { return Disk(static_cast<unsigned>(10 * game + disk)); }

    /// Writes every disk into `root`: games 0 and 1 zipped, the rest loose, each
    /// disk as `pack` makes its file (named with `extension`).
    void WriteTree(const std::string& root, const std::string& extension,
        const std::function<std::string(const std::string& disk)>& pack)
    {
        for (int game = 0; game < GAMES; ++game) {
            for (int disk = 1; disk <= game % 3 + 1; ++disk) {
                const std::string name = Name(game) + " (Disk " + std::to_string(disk) + ")" + extension;
                // Games 0 and 1 go one disk per zip, named by game and disk number, under zipped/;
                // the others go loose under sub/.
                if (game < 2)
                    WriteZip(root + "zipped/" + Name(game) + std::to_string(disk) + ".zip",
                        { { name, pack(GameDisk(game, disk)) } });
                else
                    WriteFile(root + "sub/" + name, pack(GameDisk(game, disk)));
            }
        }
    }

    /// The collection file after a scan of `root`, with every location's root and
    /// `extension` written as "<root>" and ".adf".
    std::string Scan(const std::string& root, const std::string& extension, const scanner::ScanReading& reading,
        std::vector<std::string>* messages = nullptr)
    {
        // Every call writes to a fresh output folder and starts with an empty box, boxzip and disk
        // number. Scans therefore share nothing except the cache passed in `reading`.
        TempFolder out;
        std::vector<std::string> box;
        std::vector<std::string> boxzip;
        std::string disk_number;
        testing_support::RecordingScanProgress progress;
        data::IniStore collection(files, out.Path() + "zarvo.sav");
        platform::memory::MemoryClock clock;
        scanner::CollectionCommit commit(collection, clock);
        const scanner::Identified identified = scanner::IdentifyDisks(
            files, zip, progress, { box, boxzip, boxcrc, disk_number }, root, commit.Recorder(), reading);
        commit.Finish();
        // The scan must finish and find nothing unreadable, and progress must end at the combined
        // size of box and boxzip.
        EXPECT_TRUE(identified.finished);
        EXPECT_EQ(identified.unreadable, std::vector<std::string> {});
        EXPECT_EQ(progress.done, box.size() + boxzip.size());
        // Without a vector to return them in, any message fails the test; tests that expect
        // messages pass one.
        if (messages != nullptr)
            *messages = progress.messages;
        else
            EXPECT_EQ(progress.messages, std::vector<std::string> {});
        // A scan that matched nothing writes no collection.
        std::string saved = files.IsFile(collection.Path()) ? ReadFile(collection.Path()) : std::string();
        // The root and then the extension are replaced, so scans of different trees and file types
        // give the same text and can be compared whole.
        saved = std::regex_replace(saved, std::regex(root), "<root>");
        return std::regex_replace(saved, std::regex(extension), ".adf");
    }

    TempFolder app;
    TempFolder trees;
    platform::linux_desktop::PosixFileSystem files;
    platform::linux_desktop::LibzipReader zip;
    std::vector<std::string> boxcrc;
};

} // namespace

TEST_F(PackedImagesTest, ACollectionOfAdzRecordsWhatTheSameDisksAsAdfDo)
{
    const std::string adf = trees.Path() + "adf/";
    const std::string adz = trees.Path() + "adz/";
    WriteTree(adf, ".adf", [](const std::string& disk) { return disk; });
    TempFolder gzip_work;
    // Counts disks as they are packed. Even-numbered ones are written with -n, and odd-numbered
    // ones keep the file name in the gzip header.
    int count = 0;
    // Every other disk without the name in its header, as "gzip -n" writes it.
    WriteTree(adz, ".adz", [&](const std::string& disk) {
        return Gzip(
            gzip_work, disk, ++count % 2 == 0 ? std::vector<std::string> { "-n" } : std::vector<std::string> {});
    });

    // The plain ADF tree gives the reference collection, and every ADZ scan below must write the
    // same text.
    const std::string expected = Scan(adf, ".adf", { false, nullptr });
    ASSERT_EQ(std::count(expected.begin(), expected.end(), '='), 12) << expected;
    EXPECT_EQ(Scan(adz, ".adz", { false, nullptr }), expected) << "on one thread";
    scanner::ScanCache first(FAR_FUTURE_NS);
    EXPECT_EQ(Scan(adz, ".adz", { true, &first }), expected) << "overlapped, filling the cache";
    scanner::ScanCache second(FAR_FUTURE_NS);
    // The second cache starts from what the first serialised, so this scan takes the disk CRCs
    // from the cache, and its serialised form must not change.
    second.Load(first.Serialise());
    EXPECT_EQ(Scan(adz, ".adz", { true, &second }), expected) << "through the cache";
    EXPECT_EQ(second.Serialise(), first.Serialise()) << "the cache kept every CRC it was given";
}

TEST_F(PackedImagesTest, WhdloadArchivesAreKnownByTheirWholeFile)
{
    // The game database lists archives as one-disk games by the file's CRC-32.
    const std::string lha = "-lh5- an archive";
    const std::string lzx = "LZX an archive";
    WriteFile(app.Path() + "zarvo.dat",
        "[L]\r\nLha game=" + data::CrcText(CrcOf(lha)) + "0500001\r\nLzx game=" + data::CrcText(CrcOf(lzx))
            + "0500002\r\n");
    // The constructor's database is replaced, so boxcrc is cleared before the new file is read and
    // only the two new lines are searched.
    boxcrc.clear();
    data::IniStore(files, app.Path() + "zarvo.dat").ListAllLines(boxcrc);
    const std::string root = trees.Path() + "whd/";
    // The upper-case .LHA extension must still be recognised.
    WriteFile(root + "Lha Game.LHA", lha);
    WriteZip(root + "lzx.zip", { { "Lzx Game.lzx", lzx } });
    // The same LZX bytes are found loose as other.lzx and inside lzx.zip. The expected collection
    // records only the zipped entry, written as entry*archive.
    WriteFile(root + "other.lzx", lzx);
    scanner::ScanCache cache(FAR_FUTURE_NS);
    // The zipped one is found last, so it is the one recorded.
    EXPECT_EQ(Scan(root, ".none", { true, &cache }),
        "[L]\r\nLha game=<root>Lha Game.LHA\r\nLzx game=Lzx Game.lzx*<root>lzx.zip\r\n\r\n");
}

TEST_F(PackedImagesTest, ADmsIsKnownByItsDiskAndByItsOwnCrc)
{
    if (RunProgram({ "xdms" }) < 0)
        GTEST_SKIP() << "xdms is not installed";
    // "Own" is listed by a DAT of DMS files: by the CRC-32 of the file itself.
    const std::string own_disk = Disk(99);
    const std::string own_dms = testing_support::StoredDms(own_disk);
    // The fixture's database is read and extended, so the six games stay listed beside Own.
    std::string database
        = ReadFile(app.Path() + "zarvo.dat") + "[O]\r\nOwn=" + data::CrcText(CrcOf(own_dms)) + "0500002\r\n";
    WriteFile(app.Path() + "zarvo.dat", database);
    boxcrc.clear();
    data::IniStore(files, app.Path() + "zarvo.dat").ListAllLines(boxcrc);

    const std::string adf = trees.Path() + "adf/";
    const std::string dms = trees.Path() + "dms/";
    WriteTree(adf, ".adf", [](const std::string& disk) { return disk; });
    WriteTree(dms, ".dms", [](const std::string& disk) { return testing_support::StoredDms(disk); });
    WriteFile(dms + "own.dms", own_dms);
    // The ADF tree holds the DMS bytes under the name own.adf. The reference scan therefore finds
    // Own by the same whole-file CRC, and after the extension rewrite the DMS scan's own.dms reads
    // the same.
    WriteFile(adf + "own.adf", own_dms);
    std::string damaged = testing_support::StoredDms(Disk(98));
    damaged[3000] = static_cast<char>(damaged[3000] ^ 1);
    // A damaged DMS placed only in the DMS tree and listed by no game. It adds no line to the
    // collection, only a message.
    WriteFile(dms + "zz damaged.dms", damaged);

    platform::linux_desktop::XdmsUnpacker xdms;
    const std::string expected = Scan(adf, ".adf", { false, nullptr });
    ASSERT_NE(expected.find("Own=<root>own.adf"), std::string::npos) << expected;
    std::vector<std::string> messages;
    // On one thread with xdms, every disk is found by unpacking, and the damaged file gives
    // exactly one message.
    EXPECT_EQ(Scan(dms, ".dms", { false, nullptr, 1, &xdms }, &messages), expected);
    EXPECT_EQ(messages,
        std::vector<std::string> {
            "Cannot read the packed disk image \"" + dms + "zz damaged.dms\": xdms: track data CRC error !" });
    scanner::ScanCache first(FAR_FUTURE_NS);
    // The overlapped scan fills `first` with what unpacking found.
    EXPECT_EQ(Scan(dms, ".dms", { true, &first, 2, &xdms }, &messages), expected);
    scanner::ScanCache second(FAR_FUTURE_NS);
    second.Load(first.Serialise());
    // Through the cache the disks need no unpacking: without xdms they are still known.
    EXPECT_EQ(Scan(dms, ".dms", { true, &second, 2, nullptr }, &messages), expected);
    EXPECT_EQ(messages.size(), 0u) << "the damaged one is no longer unpacked";

    // Without xdms, a DMS is known by its own CRC-32 alone.
    const std::string own_only = Scan(dms, ".dms", { false, nullptr }, &messages);
    EXPECT_EQ(own_only, "[O]\r\nOwn=<root>own.adf\r\n\r\n");

    // Installing xdms later unpacks what a scan without it cached.
    scanner::ScanCache without(FAR_FUTURE_NS);
    // This cache holds only what a scan without xdms could find.
    EXPECT_EQ(Scan(dms, ".dms", { true, &without, 2, nullptr }), own_only);
    scanner::ScanCache with(FAR_FUTURE_NS);
    with.Load(without.Serialise());
    // With xdms now given, the cached DMS files are unpacked. This gives the full collection, and
    // the damaged file is tried and reported again.
    EXPECT_EQ(Scan(dms, ".dms", { true, &with, 2, &xdms }, &messages), expected);
    EXPECT_EQ(messages.size(), 1u) << "the damaged one is unpacked again";
}

TEST_F(PackedImagesTest, AZipCachedWithoutTheDiskCrcOfItsAdzIsReadAgain)
{
    // An earlier version cached every zip by its directory alone: an ".adz" entry
    // by the CRC-32 of the gzip file, which no game lists.
    const std::string archive = trees.Path() + "g.zip";
    const std::string disk = Disk(5);
    TempFolder gzip_work;
    WriteZip(archive, { { "g.adz", Gzip(gzip_work, disk) } });
    scanner::ScanCache earlier(FAR_FUTURE_NS);
    // The earlier cache is filled through ArchiveDirectory alone, with the directory exactly as
    // zip.ReadDirectory gives it.
    earlier.ArchiveDirectory(archive, files.Stat(archive), [&] { return zip.ReadDirectory(archive); });

    std::string bytes = earlier.Serialise();
    // The first pass must find the disk's CRC and mark the cache changed. The second pass loads
    // what the first saved and must change nothing.
    for (int scan = 1; scan <= 2; ++scan) {
        SCOPED_TRACE(scan);
        scanner::ScanCache cache(FAR_FUTURE_NS);
        cache.Load(bytes);
        // CachedArchiveDirectory must give the CRC-32 of the disk inside the ADZ entry, not that
        // of the gzip file.
        const platform::ZipDirectory directory = scanner::CachedArchiveDirectory(archive, files, zip, &cache);
        ASSERT_EQ(directory.entries.size(), 1u);
        EXPECT_EQ(directory.entries[0].disk_crc32, CrcOf(disk));
        EXPECT_EQ(cache.Changed(), scan == 1);
        bytes = cache.Serialise();
    }
}

TEST_F(PackedImagesTest, AScanWithoutXdmsKeepsEachDmsForTheNextScanWithoutIt)
{
    const std::string dms = trees.Path() + "dms/";
    WriteTree(dms, ".dms", [](const std::string& disk) { return testing_support::StoredDms(disk); });
    scanner::ScanCache first(FAR_FUTURE_NS);
    const std::string expected = Scan(dms, ".dms", { true, &first, 2, nullptr });
    scanner::ScanCache rescan(FAR_FUTURE_NS);
    rescan.Load(first.Serialise());
    EXPECT_EQ(Scan(dms, ".dms", { true, &rescan, 2, nullptr }), expected);
    // A rescan from the loaded cache must give the same collection and leave the cache unchanged.
    EXPECT_FALSE(rescan.Changed());

    // The next scan without xdms takes every file from the cache.
    scanner::ScanCache next(FAR_FUTURE_NS);
    next.Load(rescan.Serialise());
    const std::string loose = dms + "sub/" + Name(2) + " (Disk 1).dms";
    // With no unpacker, the cache alone gives the loose DMS's own file CRC-32 and no disk CRC; the
    // callback passed always returns false.
    EXPECT_EQ(scanner::CachedImageCrcs(loose, files, &next, nullptr, [] { return false; }),
        (scanner::ImageCrcs { CrcOf(testing_support::StoredDms(GameDisk(2, 1))), std::nullopt }));
    const std::string zipped = dms + "zipped/" + Name(0) + "1.zip";
    // A reader that fails the test when called shows the zip's directory is served from the cache.
    const platform::ZipDirectory directory = next.ArchiveDirectory(zipped, files.Stat(zipped), [] {
        ADD_FAILURE() << "read again";
        return platform::ZipDirectory {};
    });
    EXPECT_EQ(directory.entries.size(), 1u);
}

TEST_F(PackedImagesTest, ADmsThatXdmsRefusesIsShownAndKnownByItsOwnCrcLooseOrZipped)
{
    if (RunProgram({ "xdms" }) < 0)
        GTEST_SKIP() << "xdms is not installed";
    // Each damaged DMS is a stored fixture with one byte flipped. The two seeds give the files
    // different CRCs.
    const auto damaged = [](unsigned seed) {
        std::string dms = testing_support::StoredDms(Disk(seed));
        dms[3000] = static_cast<char>(dms[3000] ^ 1);
        return dms;
    };
    const std::string loose = damaged(97);
    const std::string zipped = damaged(96);
    // Both games are listed only by the CRC-32 of the damaged file. The expected records therefore
    // show the scan matching that CRC for files xdms refuses.
    WriteFile(app.Path() + "zarvo.dat",
        "[L]\r\nLoose=" + data::CrcText(CrcOf(loose)) + "0500001\r\n[Z]\r\nZipped=" + data::CrcText(CrcOf(zipped))
            + "0500002\r\n");
    boxcrc.clear();
    data::IniStore(files, app.Path() + "zarvo.dat").ListAllLines(boxcrc);
    const std::string root = trees.Path() + "damaged/";
    WriteFile(root + "loose.dms", loose);
    WriteZip(root + "zipped.zip", { { "zipped.dms", zipped } });

    platform::linux_desktop::XdmsUnpacker xdms;
    // No cache is used, so each pass unpacks both files. The loose file's message must come first,
    // and the zipped one's names both the entry and its archive.
    for (const bool overlapped : { false, true }) {
        SCOPED_TRACE(overlapped ? "overlapped" : "on one thread");
        std::vector<std::string> messages;
        EXPECT_EQ(Scan(root, ".dms", { overlapped, nullptr, 2, &xdms }, &messages),
            "[L]\r\nLoose=<root>loose.adf\r\n\r\n[Z]\r\nZipped=zipped.adf*<root>zipped.zip\r\n\r\n");
        EXPECT_EQ(messages,
            (std::vector<std::string> {
                "Cannot read the packed disk image \"" + root + "loose.dms\": xdms: track data CRC error !",
                "Cannot read the packed disk image \"zipped.dms\" in the zip archive \"" + root
                    + "zipped.zip\": xdms: track data CRC error !" }));
    }
}
