#include "core/page/CompanionFiles.h"

#include "core/files/FileIO.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace stv;
namespace fs = std::filesystem;
using namespace std::string_literals;

TEST(MediaType, EachKindIsKnownByItsContentAndLookalikesAreNot)
{
    const struct {
        std::string head;
        std::string_view name;
    } cases[] = {
        { "\x89PNG\r\n\x1A\n....", "PNG" },
        { "\xFF\xD8\xFF\xE0..JFIF", "JPEG" },
        { "GIF89a....", "GIF" },
        { "RIFF\x10\0\0\0WEBPVP8 "s, "WebP" },
        { "BM\x36\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0"s, "BMP" },
        { "\0\0\1\0\1\0"s, "ICO" },
        { "\xEF\xBB\xBF  <?xml version=\"1.0\"?>\n<svg xmlns=", "SVG" },
        { "RIFF\x10\0\0\0WAVEfmt "s, "WAV" },
        { "ID3\x04", "MP3" },
        { "\xFF\xFB\x90\x00", "MP3" },
        { "OggS\0"s, "Ogg" },
        { "MThd\0\0\0\x06"s, "MIDI" },
        { ".snd\0\0\0\x18"s, "AU" },
        // Lookalikes: a text starting "BM", an XML file that is no picture, a shell script.
        { "BMW owners club", "" },
        { "<?xml version=\"1.0\"?><project/>", "" },
        { "#!/bin/sh\nid\n", "" },
        { "\xFF\xF1", "" }, // AAC in ADTS: no MPEG audio layer
        { "RIFF", "" }, // too short to name its form: no picture, no crash
        { "RIFF\x10\0\0\0WAV"s, "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(sniffMedia(c.head).name, c.name) << c.head;
    EXPECT_EQ(sniffMedia("GIF89a").kind, MediaKind::Picture);
    EXPECT_EQ(sniffMedia("OggS").kind, MediaKind::Sound);
}

TEST(PageFileName, OnlyVisibleHtmlNamesArePageNames)
{
    for (const char *good : { "index.html", "Home.HTM", "a.b.htm" })
        EXPECT_TRUE(checkPageFileName(good).ok()) << good;
    for (const char *bad : { ".vimrc", ".html", "x.php", ".htaccess", "authorized_keys",
             "page.html.sh", "a/b.html", "", "htm" })
        EXPECT_FALSE(checkPageFileName(bad).ok()) << bad;
    EXPECT_EQ(safePageFileName(".vimrc"), "vimrc.html");
    EXPECT_EQ(safePageFileName("x.php"), "x.html");
    EXPECT_EQ(safePageFileName("../.ssh/authorized_keys"), "authorized_keys.html");
    EXPECT_EQ(safePageFileName("..."), "index.html");
}

class CompanionFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "stvcompanionXXXXXX").string();
        m_folder = std::string(::mkdtemp(pattern.data())) + "/";
        fs::create_directories(m_folder + "home/.ssh");
        m_context = { m_folder + "site.stv", m_folder + "home" };
    }
    void TearDown() override { fs::remove_all(m_folder); }
    std::string make(const std::string &name, const std::string &bytes)
    {
        EXPECT_TRUE(writeWholeFile(m_folder + name, bytes).ok());
        return m_folder + name;
    }
    std::string reason(const std::string &path, MediaKind wanted = MediaKind::Other)
    {
        const Result<MediaType> r = checkCompanionFile(path, wanted, m_context);
        return r ? std::string("ok ") + std::string(r.value().name) : r.error();
    }

    std::string m_folder;
    CompanionContext m_context;
};

TEST_F(CompanionFileTest, PicturesAndSoundsPassEverythingElseIsRefusedByName)
{
    const std::string png = make("star.png", "\x89PNG\r\n\x1A\n rest");
    const std::string wav = make("ding.wav", "RIFF\x10\0\0\0WAVEfmt "s);
    EXPECT_EQ(reason(png, MediaKind::Picture), "ok PNG");
    EXPECT_EQ(reason(wav), "ok WAV");
    EXPECT_EQ(reason(wav, MediaKind::Picture), "not a picture: " + wav);
    EXPECT_EQ(reason(png, MediaKind::Sound), "not a sound: " + png);
    const std::string script = make("run.png", "#!/bin/sh\nid\n");
    EXPECT_EQ(reason(script, MediaKind::Picture), "not a picture: " + script);

    // A picture's content does not make a hidden file, the project or a list file fit to send.
    const std::string rc = make(".bashrc", "\x89PNG\r\n\x1A\n");
    EXPECT_EQ(reason(rc), "a hidden file: " + rc);
    const std::string links = make("StvLinkList", "\x89PNG\r\n\x1A\n");
    EXPECT_EQ(reason(links), "one of Sitorva's own files: " + links);
    const std::string project = make("site.stv", "\x89PNG\r\n\x1A\n");
    EXPECT_EQ(reason(m_folder + "home/../site.stv"),
        "the project file: " + m_folder + "home/../site.stv");
    fs::create_symlink(project, m_folder + "alias.png");
    EXPECT_EQ(reason(m_folder + "alias.png"), "the project file: " + m_folder + "alias.png");

    const std::string key = make("home/.ssh/id_ed25519.png", "\x89PNG\r\n\x1A\n");
    EXPECT_EQ(reason(key), "in a folder of keys: " + key);
    const std::string pem = make("key.png", "-----BEGIN OPENSSH PRIVATE KEY-----\nb3Blbn");
    EXPECT_EQ(reason(pem), "holds a private key: " + pem);
    const Result<MediaType> missing
        = checkCompanionFile(m_folder + "gone.png", MediaKind::Picture, m_context);
    EXPECT_TRUE(missing.missing());
    EXPECT_EQ(missing.error(), "missing: " + m_folder + "gone.png");
    EXPECT_FALSE(checkCompanionFile("/dev/zero", MediaKind::Other, m_context).ok());
}

TEST_F(CompanionFileTest, FilesOverTheLimitAreRefusedWithoutBeingRead)
{
    const std::string big = make("big.png", "\x89PNG\r\n\x1A\n");
    fs::resize_file(big, CompanionFileLimit + 1); // sparse: no disk used
    EXPECT_EQ(reason(big), "larger than 256 MB: " + big);
}
