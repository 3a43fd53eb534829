// `sitorva --publish`: the sample project published to a real FTP server and an SFTP server
// whose host key is unknown.
#include "support/CliTestUtil.h"
#include "support/FtpTestServer.h"
#include "support/ScriptServer.h"

#include "core/project/Project.h"

#include <algorithm>

using namespace stv;
using namespace stv::test;
namespace fs = std::filesystem;

namespace
{

struct Publish : CliFixture {
    fs::path project;

    void SetUp() override
    {
        CliFixture::SetUp();
        project = copySample(SAMPLE_DIR);
        ::unsetenv("SITORVA_PASSWORD");
    }
    void setServer(const std::string &host, const std::string &user, const std::string &password,
        const std::string &dir)
    {
        Project p;
        ASSERT_TRUE(loadProjectFile(project.string(), p).ok());
        p.ftpHost = host;
        p.ftpUserId = user;
        p.ftpPassword = password;
        p.ftpInitDir = dir;
        ASSERT_TRUE(saveProjectFile(project.string(), p).ok());
    }
};

} // namespace

TEST_F(Publish, SendsThePageAsGenerateWritesItThenOnlyWhatChanged)
{
    FtpTestServer server;
    ASSERT_EQ(server.startError(), "");
    server.makeFolder("site");
    setServer(server.host(), FtpTestServer::User, "not the password", "site");

    // The project's password is wrong; the environment's is used.
    ScopedEnv password("SITORVA_PASSWORD", FtpTestServer::password);
    CliOutcome r = run({ "--publish", project.string(), "--allow-plain-ftp" });
    EXPECT_FALSE(r.startWindow);
    EXPECT_EQ(r.exitCode, 0) << err.str();
    EXPECT_EQ(out.str(), "published: 6 uploaded, 0 unchanged, 0 failed\n");
    EXPECT_NE(err.str().find("sending sample.html (6 of 6)"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("plain FTP: the password travels unencrypted"), std::string::npos);

    // Byte for byte what --generate writes.
    ASSERT_EQ(
        run({ "--generate", project.string(), "--output", (root / "out/sample.html").string() })
            .exitCode,
        0);
    for (const char *name : { "sample.html", "background.png", "sitorva-logo.png", "hills.png",
             "star.png", "chime.wav" })
        EXPECT_EQ(server.readFile(std::string("site/") + name), ReadAll(root / "out" / name))
            << name;

    r = run({ "--publish", project.string(), "--allow-plain-ftp" });
    EXPECT_EQ(out.str(), "published: 0 uploaded, 6 unchanged, 0 failed\n");

    // A dry run names what would go and sends nothing.
    WriteAll(root / "proj" / "hills.png", "\x89PNG\r\n\x1A\nnew hills");
    server.clearCommands();
    r = run({ "--publish", project.string(), "--dry-run", "--allow-plain-ftp" });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(out.str(), "would upload: hills.png\ndry run: 1 to upload, 5 unchanged, 0 failed\n");
    for (const std::string &command : server.commands())
        EXPECT_NE(command.rfind("STOR", 0), 0u) << command;
}

TEST_F(Publish, FailuresEndWithAnErrorStatus)
{
    FtpTestServer server;
    ASSERT_EQ(server.startError(), "");
    setServer(server.host(), FtpTestServer::User, "not the password", "");
    CliOutcome r = run({ "--publish", project.string(), "--allow-plain-ftp" });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("the server refused the user name or password"), std::string::npos)
        << err.str();

    ServerOptions options;
    options.refuse = { "chime.wav" };
    FtpTestServer refusing(options);
    ASSERT_EQ(refusing.startError(), "");
    setServer(refusing.host(), FtpTestServer::User, FtpTestServer::password, "");
    r = run({ "--publish", project.string(), "--allow-plain-ftp" });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(out.str(), "published: 4 uploaded, 0 unchanged, 2 failed\n");
    EXPECT_NE(err.str().find("failed: chime.wav: the server refused it"), std::string::npos);

    EXPECT_EQ(run({ "--dry-run" }).exitCode, 2);
    EXPECT_EQ(run({ "--publish", project.string(), "--preview" }).exitCode, 2);
}

TEST_F(Publish, AnUnknownSshHostKeyIsRefusedWithItsFingerprint)
{
    SftpTestServer server({ "--known-hosts", "none" });
    ASSERT_EQ(server.startError(), "");
    ScopedEnv home("HOME", server.home());
    setServer(server.host(), server.user(), "", "");
    const CliOutcome r = run({ "--publish", project.string(), "--allow-plain-ftp" });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(out.str(), "");
    const std::string message = err.str();
    EXPECT_NE(message.find(server.fingerprint()), std::string::npos) << message;
    EXPECT_NE(message.find("~/.ssh/known_hosts"), std::string::npos) << message;
    EXPECT_NE(message.find("[127.0.0.1]:" + std::to_string(server.port()) + " ssh-ed25519 "),
        std::string::npos)
        << message;
    EXPECT_FALSE(fs::exists(server.home() + "/.ssh/known_hosts"));
    EXPECT_FALSE(fs::exists(server.folder() + "/sample.html"));
}

namespace
{

long Commands(const FtpTestServer &server, const std::string &prefix)
{
    const std::vector<std::string> commands = server.commands();
    return std::count_if(commands.begin(), commands.end(),
        [&](const std::string &c) { return c.rfind(prefix, 0) == 0; });
}

} // namespace

TEST_F(Publish, APasswordGoesOverPlainFtpOnlyWithTheOption)
{
    FtpTestServer server;
    ASSERT_EQ(server.startError(), "");
    setServer(server.host(), FtpTestServer::User, FtpTestServer::password, "");
    CliOutcome r = run({ "--publish", project.string() });
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("is plain FTP, which sends the password unencrypted; nothing was "
                             "sent. Use ftps:// or sftp:// in the project's Host Name, or "
                             "--allow-plain-ftp to send it anyway"),
        std::string::npos)
        << err.str();

    // The environment's password is a password too.
    setServer(server.host(), FtpTestServer::User, "", "");
    {
        ScopedEnv password("SITORVA_PASSWORD", FtpTestServer::password);
        EXPECT_EQ(run({ "--publish", project.string(), "--dry-run" }).exitCode, 2);
    }
    EXPECT_EQ(Commands(server, "PASS"), 0);
    EXPECT_EQ(Commands(server, "CONNECT"), 0);

    setServer(server.host(), FtpTestServer::User, FtpTestServer::password, "");
    r = run({ "--publish", project.string(), "--allow-plain-ftp" });
    EXPECT_EQ(r.exitCode, 0) << err.str();
    EXPECT_EQ(Commands(server, "PASS"), 1);
    const std::string said = err.str();
    EXPECT_LT(said.find("warning: plain FTP"), said.find("connecting to")) << said;
    EXPECT_NE(said.find("publishing into / on " + server.host()), std::string::npos) << said;
    EXPECT_EQ(run({ "--allow-plain-ftp" }).exitCode, 2);
}

TEST_F(Publish, ThePageGoesOnlyUnderAPageNameAndOnlyIntoItsFolder)
{
    FtpTestServer server;
    ASSERT_EQ(server.startError(), "");
    for (const std::string name : { ".htaccess", "x.php", ".ssh/authorized_keys", "a\x1B]0;b" }) {
        Project p;
        ASSERT_TRUE(loadProjectFile(project.string(), p).ok());
        p.pageFileName = name;
        p.ftpHost = server.host();
        p.ftpUserId = FtpTestServer::User;
        p.ftpPassword = FtpTestServer::password;
        ASSERT_TRUE(saveProjectFile(project.string(), p).ok());
        EXPECT_EQ(run({ "--publish", project.string(), "--allow-plain-ftp" }).exitCode, 1) << name;
        EXPECT_NE(err.str().find("must end in .html or .htm and must not start with \".\"; "
                                 "nothing was published"),
            std::string::npos)
            << err.str();
        EXPECT_EQ(err.str().find('\x1B'), std::string::npos);
    }
    EXPECT_NE(err.str().find("a\\x1B]0;b"), std::string::npos) << err.str();
    Project p;
    ASSERT_TRUE(loadProjectFile(project.string(), p).ok());
    p.pageFileName = "sample.html";
    ASSERT_TRUE(saveProjectFile(project.string(), p).ok());

    // A folder that cannot be entered: named, nothing sent, nothing in the login folder.
    for (const std::string dir : { "public_html", "pub\x1B[2J" }) {
        setServer(server.host(), FtpTestServer::User, FtpTestServer::password, dir);
        EXPECT_EQ(run({ "--publish", project.string(), "--allow-plain-ftp" }).exitCode, 1);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(err.str().find('\x1B'), std::string::npos);
    }
    EXPECT_NE(err.str().find("sitorva: the folder pub\\x1B[2J could not be entered on "
                  + server.host() + " ("),
        std::string::npos)
        << err.str();
    EXPECT_NE(
        err.str().find("nothing was sent. Create the folder on the server"), std::string::npos);
    EXPECT_EQ(Commands(server, "STOR"), 0);
    EXPECT_TRUE(fs::is_empty(server.home()));
}

TEST_F(Publish, AProjectNamingItselfOrAKeyAsItsPictureSendsNeither)
{
    FtpTestServer server;
    ASSERT_EQ(server.startError(), "");
    fs::create_directories(root / "home/.ssh");
    WriteAll(root / "home/.ssh/id_ed25519",
        "-----BEGIN OPENSSH PRIVATE KEY-----\nb3Blbn\n-----END OPENSSH PRIVATE KEY-----\n");
    ScopedEnv home("HOME", (root / "home").string());
    for (const std::string picture : { "sample.stv", "../home/.ssh/id_ed25519" }) {
        Project p;
        ASSERT_TRUE(loadProjectFile(project.string(), p).ok());
        p.backgroundImage = picture;
        p.importBackgroundImage = true;
        p.ftpHost = server.host();
        p.ftpUserId = FtpTestServer::User;
        p.ftpPassword = FtpTestServer::password;
        ASSERT_TRUE(saveProjectFile(project.string(), p).ok());
        EXPECT_EQ(run({ "--publish", project.string(), "--allow-plain-ftp" }).exitCode, 0)
            << err.str();
        // Refused by the page's writing or by the publishing, and named either way.
        EXPECT_NE(err.str().find(fs::path(picture).filename().string()), std::string::npos)
            << err.str();
    }
    EXPECT_FALSE(fs::exists(server.home() + "/sample.stv"));
    EXPECT_FALSE(fs::exists(server.home() + "/id_ed25519"));
    EXPECT_TRUE(fs::exists(server.home() + "/sample.html"));
}
