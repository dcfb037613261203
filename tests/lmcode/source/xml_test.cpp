/*
 * Checks that XML documents survive writing and reading, and that damaged or missing input gives
 * defaults and a log line. Nodes are handles into a document's tree, so edits through one handle
 * show up through another, and an empty handle can be used without a check. The fixture keeps the
 * documents and the log in one temporary directory. Tests that expect a message capture the error
 * stream, because log lines are written there too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "lmcode/source/log.h"
#include "lmcode/source/xml.h"
#include "tests/lmcode/source/temporary_directory.h"

namespace {

namespace fs = std::filesystem;

class XmlTest : public ::testing::Test {
protected:
    void SetUp() override { lm::setLogFile(dir_.file("log.text")); }
    // The log is pointed elsewhere before dir_ is destroyed, as TearDown runs ahead of the
    // members' destructors.
    void TearDown() override { lm::setLogFile("log.text"); }
    std::string path(const char* name) const { return dir_.file(name); }
    static std::string slurp(const std::string& file)
    {
        std::ifstream in(file);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // The temporary stream closes at the end of the statement, so the text is fully on disk before
    // a test reads the file.
    void writeFile(const char* name, const std::string& text) const { std::ofstream(path(name)) << text; }

    TemporaryDirectory dir_;
};

TEST_F(XmlTest, NewDocumentWritesADeclarationAndAnEmptyRoot)
{
    // A fresh document already has a root element, which is why other tests add children to
    // getRootNode() without creating it first.
    lm::XMLDocument doc;
    ASSERT_TRUE(doc.write(path("new.xml")));
    EXPECT_EQ(slurp(path("new.xml")), "<?xml version=\"1.0\"?>\n<root />\n");
}

TEST_F(XmlTest, SettingsDocumentRoundTrips)
{
    lm::XMLDocument doc;
    lm::XMLNode root = doc.getRootNode();
    root.addChild("version").setInnerString("2.4");
    root.addChild("isFirstLaunch").setInnerInt(1);
    // Floats are written with nine significant digits, enough to restore any float exactly; 0.1f
    // therefore appears as 0.100000001.
    root.addChild("lastUpdate").setInnerFloat(0.1f);
    root.addChild("provider").setInnerString("Coastal <Cable> & \"Co\"");
    root.getChild("provider").setAttribute("zip", "02139");
    // The second call must replace the value, not add another attribute of the same name; the
    // count of 1 further down checks that.
    root.getChild("provider").setAttribute("zip", "10001");
    ASSERT_TRUE(doc.write(path("settings.xml")));
    EXPECT_NE(slurp(path("settings.xml")).find("\n\t<version>2.4</version>\n"), std::string::npos);
    EXPECT_NE(slurp(path("settings.xml")).find("<lastUpdate>0.100000001</lastUpdate>"), std::string::npos);

    lm::XMLDocument back(path("settings.xml"));
    lm::XMLNode r = back.getRootNode();
    ASSERT_TRUE(r.isValid());
    EXPECT_EQ(std::string(r.getHandle().name()), "root");
    EXPECT_EQ(r.getChild("version").getInnerString(), "2.4");
    EXPECT_EQ(r.getChild("isFirstLaunch").getInnerInt(), 1);
    EXPECT_FLOAT_EQ(r.getChild("lastUpdate").getInnerFloat(), 0.1f);
    EXPECT_EQ(r.getChild("provider").getInnerString(), "Coastal <Cable> & \"Co\"");
    pugi::xml_node provider = r.getChild("provider").getHandle();
    EXPECT_EQ(std::string(provider.attribute("zip").value()), "10001");
    EXPECT_EQ(std::distance(provider.attributes_begin(), provider.attributes_end()), 1);

    // Copying a document shares its tree: the change made through shared is visible through back.
    lm::XMLDocument shared = back;
    shared.getRootNode().getChild("isFirstLaunch").setInnerInt(0);
    EXPECT_EQ(back.getRootNode().getChild("isFirstLaunch").getInnerInt(), 0);
}

TEST_F(XmlTest, SettersReplaceTextAsDocumented)
{
    lm::XMLDocument doc;
    lm::XMLNode root = doc.getRootNode();
    lm::XMLNode box = root.addChild("box");
    box.addChild("a");
    box.addChild("b");
    // Setting a string throws away child elements and leaves the text alone in the element.
    box.setInnerString("plain");
    EXPECT_FALSE(box.getChild("a").isValid());
    EXPECT_EQ(box.getInnerString(), "plain");

    lm::XMLNode count = root.addChild("count");
    count.setInnerInt(42);
    EXPECT_EQ(count.getInnerString(), "42");
    count.setInnerInt(-7);
    EXPECT_EQ(count.getInnerString(), "-7");

    lm::XMLNode holder = root.addChild("holder");
    holder.addChild("child");
    // Setting a number is gentler than setting a string: an element that holds a child element is
    // left as it was, with no text added.
    holder.setInnerInt(42);
    EXPECT_EQ(holder.getInnerString(), "");
    EXPECT_TRUE(holder.getChild("child").isValid());

    struct Case {
        float value;
        const char* text;
    } floats[] = {{0.1f, "0.100000001"}, {2.0f, "2"}, {1e20f, "1.00000002e+20"}, {std::nanf(""), "nan"},
                  {INFINITY, "inf"},     {-INFINITY, "-inf"}, {-0.5f, "-0.5"}};
    for (const auto& f : floats) {
        // Each round adds another element of the same name, so the handle from addChild is used; a
        // lookup by name could not tell them apart.
        lm::XMLNode n = root.addChild("f");
        n.setInnerFloat(f.value);
        EXPECT_EQ(n.getInnerString(), f.text);
    }
}

TEST_F(XmlTest, NumberGettersReadWholeNumbersAndSurviveDamagedText)
{
    writeFile("damaged.xml", "<root><a>12</a><b>12px</b><c> 12</c><d></d><e>2.5</e><f>x1</f></root>");
    lm::XMLDocument doc(path("damaged.xml"));
    lm::XMLNode root = doc.getRootNode();
    struct Case {
        const char* name;
        int value;
        bool logs;
    } cases[] = {{"a", 12, false}, {"b", 0, true}, {"c", 0, true}, {"d", 0, true}, {"e", 0, true}, {"f", 0, true}};
    // The whole text must be a number. Trailing letters, a leading space, no text at all or a
    // fraction give 0 and a message that names the element, so "12px" is 0 and not 12.
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(root.getChild(c.name).getInnerInt(), c.value) << c.name;
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find(std::string("<") + c.name + ">") != std::string::npos, c.logs) << c.name << ": " << err;
    }
    EXPECT_FLOAT_EQ(root.getChild("e").getInnerFloat(), 2.5f);
    testing::internal::CaptureStderr();
    EXPECT_EQ(root.getChild("b").getInnerFloat(), 0.0f);
    EXPECT_EQ(root.getChild("missing").getInnerInt(), 0);
    EXPECT_EQ(root.getChild("missing").getInnerFloat(), 0.0f);
    std::string err = testing::internal::GetCapturedStderr();
    // Only the unreadable "12px" is reported. Missing elements return 0 silently, which makes the
    // single line here the sum of three reads.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST_F(XmlTest, EmptyHandlesDoNothing)
{
    // Calls on an empty handle do nothing and return empty results, so lookups can be chained
    // without testing each step.
    lm::XMLNode empty;
    EXPECT_FALSE(empty.isValid());
    EXPECT_FALSE(empty.getChild("x").isValid());
    EXPECT_FALSE(empty.addChild("x").isValid());
    empty.setInnerString("t");
    empty.setInnerInt(1);
    empty.setAttribute("a", "b");
    EXPECT_EQ(empty.getInnerString(), "");
}

TEST_F(XmlTest, UnreadableFilesLeaveAnEmptyDocumentAndLogOneLine)
{
    struct Case {
        const char* name;
        const char* content;
    } cases[] = {{"missing.xml", nullptr}, {"broken.xml", "<root><version>3</root>"}, {"cut.xml", "<root><a>1</a"}};
    for (const auto& c : cases) {
        // A null content means the file is not created, which covers the case of a missing file.
        if (c.content) writeFile(c.name, c.content);
        lm::XMLDocument doc;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(doc.read(path(c.name)));
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("XML: parse error (file: " + path(c.name) + ") (error: "), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
        lm::XMLNode root = doc.getRootNode();
        // The document had a root before read(), so a failed read discards it and does not fall
        // back to a fresh, usable document. Lookups below the invalid root still give 0.
        EXPECT_FALSE(root.isValid()) << c.name;
        EXPECT_EQ(root.getChild("version").getInnerInt(), 0);
    }
}

TEST_F(XmlTest, ReadRefusesNestingBeyondTheDepthBound)
{
    // Builds one element inside another, as many as asked for, with a 7 in the innermost. The
    // limit itself must be accepted and one level more refused.
    auto nested = [](int levels) {
        std::string text;
        for (int i = 0; i < levels; ++i) text += "<n>";
        text += "7";
        for (int i = 0; i < levels; ++i) text += "</n>";
        return text;
    };
    writeFile("deepest.xml", nested(lm::kMaxReadDepth));
    lm::XMLDocument fits;
    ASSERT_TRUE(fits.read(path("deepest.xml")));
    ASSERT_TRUE(fits.write(path("saved.xml")));
    // The outermost element has no tab, so the innermost of N levels is indented by N - 1. The
    // indentation added on saving must not count as depth, or the saved file would fail to read
    // again.
    EXPECT_NE(slurp(path("saved.xml")).find("\n" + std::string(lm::kMaxReadDepth - 1, '\t') + "<n>7</n>\n"),
              std::string::npos)
        << "one tab per level";
    EXPECT_TRUE(lm::XMLDocument(path("saved.xml")).getRootNode().isValid()) << "a saved document reads again";

    writeFile("deeper.xml", nested(lm::kMaxReadDepth + 1));
    lm::XMLDocument tooDeep;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(tooDeep.read(path("deeper.xml")));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("XML: parse error (file: " + path("deeper.xml") + ")"), std::string::npos) << err;
    EXPECT_FALSE(tooDeep.getRootNode().isValid());
}

TEST_F(XmlTest, FailedWriteLeavesNoTemporaryFile)
{
    lm::XMLDocument doc;
    EXPECT_FALSE(doc.write(path("no-such-dir/settings.xml")));
    // The target is a directory that is not empty, so a file cannot take its place and it cannot
    // simply be removed first. Both it and its content must still be there after the failed write.
    fs::create_directories(dir_.path() / "taken" / "inside");
    EXPECT_FALSE(doc.write(path("taken")));
    EXPECT_TRUE(fs::is_directory(dir_.path() / "taken" / "inside"));
    // The log file also lives in this directory, so the loop would fail on a logged message as
    // well as on a leftover temporary file.
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
        EXPECT_EQ(entry.path().filename(), "taken") << "left behind: " << entry.path();
    }
}

}  // namespace
