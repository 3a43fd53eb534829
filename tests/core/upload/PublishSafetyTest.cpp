// What a publish refuses to send and how long a server can hold it: files that are not
// pictures or sounds (a project naming itself, a private key, a dotfile), a publish record too
// large to read, a record dripped for ever, and a folder made before anything is sent.
#include "support/FtpTestServer.h"
#include "support/ScriptServer.h"

#include "core/upload/PageFiles.h"
#include "core/upload/PublishManifest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace stv;
using namespace stv::test;
namespace fs = std::filesystem;

namespace
{

const std::string Png = std::string("\x89PNG\r\n\x1A\n", 8) + std::string(64, '\0');
const std::string PrivateKey = "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAA\n"
                               "-----END OPENSSH PRIVATE KEY-----\n";

std::string TempFolder()
{
    std::string pattern = (fs::temp_directory_path() / "stv-safety-XXXXXX").string();
    return ::mkdtemp(pattern.data());
}

// A page and the files a stranger's project makes it refer to.
struct HostileProject {
    std::string root = TempFolder();
    std::string home = root + "/home";
    std::string project = root + "/site/site.stv";
    std::string page = root + "/out/index.html";
    RecordingCopier copies;

    HostileProject()
    {
        fs::create_directories(home + "/.ssh");
        fs::create_directories(root + "/site");
        fs::create_directories(root + "/out");
        WriteFileBytes(home + "/.ssh/id_ed25519", PrivateKey);
        WriteFileBytes(project, "a project with its FTP password\r\n");
        WriteFileBytes(page, "<html>the page</html>\n");
        WriteFileBytes(root + "/site/.bashrc", "rm -rf ~\n");
        WriteFileBytes(root + "/site/photo.png", PrivateKey); // a key by any other name
        WriteFileBytes(root + "/site/good.png", Png);
        for (const char *from : { "/site/site.stv", "/home/.ssh/id_ed25519", "/site/.bashrc",
                 "/site/photo.png", "/site/good.png" })
            (void)copies.copy(root + from, root + "/out/" + fs::path(from).filename().string());
    }
    ~HostileProject() { fs::remove_all(root); }
    CompanionContext context() const { return { project, home }; }
};

// Runs publishPage on a thread; a publish that hangs fails the test instead of the run.
PublishReport PublishWithHangGuard(FtpClient &client, const PublishRequest &request)
{
    const auto started = std::chrono::steady_clock::now();
    auto running = std::async(std::launch::async, [&] { return publishPage(client, request); });
    if (running.wait_for(std::chrono::seconds(90)) != std::future_status::ready) {
        client.cancel();
        ADD_FAILURE() << "the publish still ran after 90 seconds";
    }
    const PublishReport report = running.get();
    std::printf("publish took %lld ms\n",
        static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - started)
                                   .count()));
    return report;
}

// The most memory a child process needed to parse `text` as a record, in megabytes beyond
// what it held before.
long ParseGrowthMegabytes(const std::string &text)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        rusage before {};
        ::getrusage(RUSAGE_SELF, &before);
        const Manifest parsed = parseManifest(text);
        rusage after {};
        ::getrusage(RUSAGE_SELF, &after);
        const long growth = (after.ru_maxrss - before.ru_maxrss) / 1024 + long(parsed.size());
        (void)!::write(pipeEnds[1], &growth, sizeof growth);
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    long growth = -1;
    if (::read(pipeEnds[0], &growth, sizeof growth) != sizeof growth)
        growth = -1;
    ::close(pipeEnds[0]);
    ::waitpid(child, nullptr, 0);
    return growth;
}

} // namespace

TEST(PublishSafety, OnlyPicturesAndSoundsGoWithThePageAndTheRestIsNamed)
{
    HostileProject hostile;
    // From where the copies were made (the command line) and from beside the page (the window,
    // after the copies were made: a copy of a key beside the page is still a key).
    PublishRequest fromSources
        = publishRequestFor(hostile.page, hostile.copies, hostile.context(), true);
    for (const RecordingCopier::Copy &c : hostile.copies.copies())
        fs::copy_file(c.from, c.to);
    PublishRequest besideThePage
        = publishRequestFor(hostile.page, hostile.copies, hostile.context(), false);
    for (const PublishRequest &request : { fromSources, besideThePage }) {
        ASSERT_EQ(request.files.size(), 1u);
        EXPECT_EQ(request.files[0].remoteName, "good.png");
        ASSERT_EQ(request.skipped.size(), 4u);
        EXPECT_EQ(request.skipped[0].name, "site.stv");
        EXPECT_EQ(request.skipped[2].name, ".bashrc");
        EXPECT_NE(request.skipped[2].reason.find("a hidden file"), std::string::npos);
        EXPECT_NE(request.skipped[3].reason.find("holds a private key"), std::string::npos);
    }
    EXPECT_NE(fromSources.skipped[0].reason.find("the project file"), std::string::npos);
    EXPECT_NE(fromSources.skipped[1].reason.find("in a folder of keys"), std::string::npos);
    EXPECT_NE(besideThePage.skipped[1].reason.find("holds a private key"), std::string::npos);

    FtpTestServer server;
    ASSERT_EQ(server.startError(), "");
    FtpClient client;
    ASSERT_TRUE(client.login(server.host(), FtpTestServer::User, FtpTestServer::password).ok);
    const PublishReport report = publishPage(client, fromSources);
    EXPECT_EQ(publishCounts(report), "2 uploaded, 0 unchanged, 0 failed, 4 left out");
    std::vector<std::string> arrived;
    for (const auto &entry : fs::directory_iterator(server.home()))
        arrived.push_back(entry.path().filename().string());
    std::sort(arrived.begin(), arrived.end());
    EXPECT_EQ(arrived, (std::vector<std::string> { ManifestName, "good.png", "index.html" }));
    const std::string text = publishReportText(report);
    EXPECT_NE(text.find("Left out, as only pictures and sounds go with a page:\nthe project "
                        "file: "
                  + hostile.project),
        std::string::npos)
        << text;
}

TEST(PublishSafety, ARecordTooLargeIsNeitherReadNorSplitAndIsReplaced)
{
    const std::string header = std::string(ManifestHeader) + "\n";
    const std::string huge = header + std::string(16 << 20, '\n');
    EXPECT_TRUE(parseManifest(huge).empty());
    const long hugeGrowth = ParseGrowthMegabytes(huge);
    const long limitGrowth
        = ParseGrowthMegabytes(header + std::string(MaxManifestBytes - header.size(), '\n'));
    std::printf("parsing 16 MB of line breaks grew by %ld MB, the limit's size by %ld MB\n",
        hugeGrowth, limitGrowth);
    EXPECT_GE(hugeGrowth, 0);
    EXPECT_LT(hugeGrowth, 8);
    EXPECT_GE(limitGrowth, 0);
    EXPECT_LT(limitGrowth, 8);

    FtpTestServer server;
    ASSERT_EQ(server.startError(), "");
    server.writeFile(ManifestName, huge);
    const std::string local = TempFolder();
    WriteFileBytes(local + "/index.html", "<html></html>\n");
    FtpClient client;
    ASSERT_TRUE(client.login(server.host(), FtpTestServer::User, FtpTestServer::password).ok);
    const PublishReport report
        = publishPage(client, publishRequestFor(local + "/index.html", RecordingCopier(), {}));
    EXPECT_EQ(publishCounts(report), "1 uploaded, 0 unchanged, 0 failed");
    ASSERT_EQ(report.notes.size(), 1u);
    EXPECT_NE(report.notes[0].find("the file is too large"), std::string::npos) << report.notes[0];
    EXPECT_EQ(parseManifest(server.readFile(ManifestName)).count("index.html"), 1u);
    fs::remove_all(local);
}

TEST(PublishSafety, ARecordDrippedForEverEndsAtTheTotalLimitOfATransfer)
{
    HostileFtpServer server({ "--drip-download", "1100" });
    ASSERT_EQ(server.startError(), "");
    const std::string local = TempFolder();
    WriteFileBytes(local + "/index.html", "<html></html>\n");
    FtpClient client;
    FtpLimits limits;
    limits.transferSeconds = 2;
    client.setLimits(limits);
    ASSERT_TRUE(client.login(server.host(), "u", "p").ok);
    const PublishReport report = PublishWithHangGuard(
        client, publishRequestFor(local + "/index.html", RecordingCopier(), {}));
    EXPECT_TRUE(report.ok) << report.error;
    EXPECT_EQ(report.uploaded, std::vector<std::string> { "index.html" });
    ASSERT_FALSE(report.notes.empty());
    EXPECT_NE(
        report.notes[0].find("the transfer took too long (more than 2 seconds"), std::string::npos)
        << report.notes[0];
    fs::remove_all(local);
}

TEST(PublishSafety, AFolderIsMadeWithTheFoldersOnItsWay)
{
    FtpTestServer ftp;
    ASSERT_EQ(ftp.startError(), "");
    FtpClient client;
    ASSERT_TRUE(client.login(ftp.host(), FtpTestServer::User, FtpTestServer::password).ok);
    EXPECT_FALSE(client.changeDirectory("www/site").ok);
    EXPECT_EQ(client.currentFolder(), "/");
    const FtpOutcome made = client.makeDirectory("www/site");
    ASSERT_TRUE(made.ok) << made.error;
    ASSERT_TRUE(client.changeDirectory("www/site").ok);
    EXPECT_EQ(client.currentFolder(), "/www/site");
    EXPECT_TRUE(fs::is_directory(ftp.home() + "/www/site"));
    EXPECT_FALSE(client.makeDirectory("www/site").ok); // there already: the server says so

    SftpTestServer sftp;
    ASSERT_EQ(sftp.startError(), "");
    ScopedEnv home("HOME", sftp.home());
    FtpClient secure;
    ASSERT_TRUE(secure.login(sftp.host(), sftp.user(), "").ok);
    ASSERT_TRUE(secure.makeDirectory("www/site").ok);
    ASSERT_TRUE(secure.changeDirectory("www/site").ok);
    EXPECT_TRUE(fs::is_directory(sftp.folder() + "/www/site"));
    EXPECT_EQ(fs::path(secure.currentFolder()).filename(), "site");
}
