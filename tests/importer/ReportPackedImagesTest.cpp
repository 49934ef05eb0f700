// "zarvo-dat report" counts packed images and WHDLoad archives as the scan
// reads them, and lists a damaged one as an unreadable file.

#include "data/CrcText.h"
#include "importer/ReportCommand.h"
#include "platform/memory/MemoryFileSystem.h"
#include "platform/memory/MemoryZipReader.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPrograms.h"
#include "tests/support/ZipFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

using testing_support::CrcOf;

namespace {

/// Unpacks the DMS files it was given.
class TableUnpacker : public platform::DmsUnpacker {
public:
    // Looks the packed bytes up in disks. A hit returns the unpacked disk with no error. A miss
    // returns no disk and the error "not a DMS file", which the report then shows for h.dms.
    platform::DmsUnpacked Unpack(const std::string& packed, std::size_t) override
    {
        // The whole packed content is the key, so only files registered in disks unpack.
        const auto found = disks.find(packed);
        return found == disks.end() ? platform::DmsUnpacked { {}, "not a DMS file" }
                                    : platform::DmsUnpacked { found->second, {} };
    }
    // Maps packed file content to the disk it unpacks to. C, F and G are added, and H is not.
    std::map<std::string, std::string> disks;
};

// Writes content to a temporary folder and compresses it with the gzip program, failing the test
// if gzip does not exit with 0. Returns the compressed bytes.
std::string Gzip(const std::string& content)
{
    testing_support::TempFolder folder;
    testing_support::WriteFile(folder.Path() + "disk", content);
    EXPECT_EQ(testing_support::RunProgram({ "gzip", folder.Path() + "disk" }), 0);
    return testing_support::ReadFile(folder.Path() + "disk.gz");
}

} // namespace

TEST(ReportPackedImagesTest, PackedImagesAndArchivesCountAsDisks)
{
    platform::memory::MemoryFileSystem files;
    platform::memory::MemoryZipReader zip { files };
    TableUnpacker dms;
    const std::string disk_a = "disk of A";
    const std::string disk_b = "disk of B";
    const std::string disk_c = "disk of C";
    const std::string archive_d = "-lh5- archive of D";
    files.AddFolder("/zarvo");
    // One database section per game. F and H are listed by the CRC of the DMS file itself, not of
    // the disk it unpacks to.
    files.AddFile("/zarvo/zarvo.dat",
        "[A]\r\nA game=" + data::CrcText(CrcOf(disk_a)) + "0500001\r\n[B]\r\nB game=" + data::CrcText(CrcOf(disk_b))
            + "0500002\r\n[C]\r\nC game=" + data::CrcText(CrcOf(disk_c)) + "0500003\r\n[D]\r\nD game="
            + data::CrcText(CrcOf(archive_d)) + "0500004\r\n[F]\r\nF game=" + data::CrcText(CrcOf("DMS! of F"))
            + "0500005\r\n[H]\r\nH game=" + data::CrcText(CrcOf("DMS! of H")) + "0500006\r\n");
    files.AddFile("/disks/a.adz", Gzip(disk_a));
    const std::string b_adz = Gzip(disk_b);
    // b.zip lists the compressed b.adz by the CRC of its compressed bytes and supplies its
    // content, so the scan can unpack it.
    zip.directories["/disks/b.zip"] = { { { CrcOf(b_adz), "b.adz" } }, {} };
    zip.contents[{ "/disks/b.zip", "b.adz" }] = b_adz;
    files.AddFile("/disks/b.zip", "zip");
    files.AddFile("/disks/c.DMS", "DMS! of C");
    dms.disks["DMS! of C"] = disk_c;
    files.AddFile("/disks/d.lha", archive_d);
    // A DMS the database or a DAT knows by its own CRC, as DATs of DMS files list them.
    files.AddFile("/disks/f.dms", "DMS! of F");
    dms.disks["DMS! of F"] = "disk of F";
    // G is known only from g.dat, by the CRC of its DMS file, and has no database section.
    files.AddFile("/disks/g.dms", "DMS! of G");
    // One that xdms refuses is damaged, and still the file its own CRC names, as the scan takes it.
    files.AddFile("/disks/h.dms", "DMS! of H");
    dms.disks["DMS! of G"] = "disk of G";
    files.AddFile("/dats/g.dat",
        "<datafile><game name=\"G (1990)\"><rom name=\"G (1990).dms\" crc=\"" + data::CrcText(CrcOf("DMS! of G"))
            + "\"/></game></datafile>");
    // This file is not gzip data, despite its .adz name.
    files.AddFile("/disks/e.adz", "not gzip");

    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(importer::RunReportCommand({ "report", "--complete", "--dat", "/dats/g.dat", "/disks" }, "/zarvo/", files,
                  zip, out, err, 0, &dms),
        0)
        << err.str();

    const std::string report = out.str();
    // A, B, C, D, F and H make 6 complete games. H counts even though it cannot be unpacked.
    EXPECT_NE(report.find("Complete games: 6\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Unknown files: 0\n"), std::string::npos) << report;
    // G is reported as a disk of no game, with its reason and its file on the next line.
    EXPECT_NE(report.find("G (1990) [" + data::CrcText(CrcOf("DMS! of G"))
                  + "]: its game \"G (1990)\" is not in the game database\n    /disks/g.dms\n"),
        std::string::npos)
        << report;
    EXPECT_NE(report.find("Unreadable files: 2\n  /disks/e.adz: Cannot read the packed disk image \"/disks/e.adz\": "
                          "Not a gzip file\n  /disks/h.dms: Cannot read the packed disk image \"/disks/h.dms\": not a "
                          "DMS file\n"),
        std::string::npos)
        << report;
    // Eight files are read. e.adz gives no disk, so 7 disks are read, while h.dms counts both as a
    // disk and as unreadable.
    EXPECT_NE(report.find("2 unreadable files; 7 disks read from 8 files\n"), std::string::npos) << report;
}
