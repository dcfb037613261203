// scripts/check-programs run over small source trees of its own: every
// program a tree calls must come from the packages its scripts/install-deps
// lists (or their dependencies, or an essential package).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// status stays -1 when the pipe cannot be opened or the script ends by a signal, so neither can
// pass for a successful run.
struct Outcome {
    int status = -1;
    std::string output;
};

// Owns one temporary directory from construction to destruction. Copying is deleted because the
// destructor removes the directory, and two owners would remove it under each other.
class SourceTree {
public:
    explicit SourceTree(const std::string& packages)
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and root_
        // takes the name only after that.
        std::string pattern = (fs::temp_directory_path() / "check-programs-XXXXXX").string();
        if (::mkdtemp(pattern.data())) root_ = pattern;
        // The packages land inside a bash array, where spaces part the words: "python3 sqlite3"
        // gives two entries.
        write("scripts/install-deps", "#!/usr/bin/env bash\npackages=(\n  " + packages + "\n)\n");
    }
    ~SourceTree()
    {
        // The overload taking an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    SourceTree(const SourceTree&) = delete;
    SourceTree& operator=(const SourceTree&) = delete;

    void write(const std::string& file, const std::string& text)
    {
        fs::create_directories((root_ / file).parent_path());
        // The unnamed stream is closed at the end of this statement, so the text is written out
        // before check() starts the script.
        std::ofstream(root_ / file) << text;
    }

    Outcome check() const
    {
        // Standard error is joined to standard output because popen hands back one stream, and the
        // expected texts are looked for in it. The variable is set here: SetUp skips the test
        // without it.
        const std::string command = std::string("'") + std::getenv("OVL_SOURCE_DIR") + "/scripts/check-programs' '" +
                                    root_.string() + "' 2>&1";
        Outcome outcome;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[4096];
            while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) outcome.output.append(buffer, n);
            const int status = ::pclose(pipe);
            // pclose gives a wait status, not an exit code, and WEXITSTATUS has a meaning only
            // after a normal exit.
            outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return outcome;
    }

private:
    fs::path root_;
};

struct Case {
    const char* name;
    const char* file;
    const char* text;
    const char* packages;
    bool passes;
    std::vector<std::string> named;  // what the failure must name
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the bytes
// of the struct.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class CheckProgramsTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        if (!std::getenv("OVL_SOURCE_DIR")) GTEST_SKIP() << "OVL_SOURCE_DIR is not set (run through ctest)";
    }
};

TEST_P(CheckProgramsTest, FailsNamingEachProgramNoListedPackageProvides)
{
    const Case& c = GetParam();
    SourceTree tree(c.packages);
    tree.write(c.file, c.text);
    const Outcome outcome = tree.check();
    // Any non-zero status counts as a failure, -1 included, so it is the texts in named that show
    // the script failed for the expected reason.
    EXPECT_EQ(outcome.status == 0, c.passes) << outcome.output;
    for (const auto& text : c.named) EXPECT_NE(outcome.output.find(text), std::string::npos) << outcome.output;
}

// The sqlite3 call stands on the third line of this text, after the signature and the brace, hence
// the ":3" in the expected message.
constexpr const char* kTestCallingSqlite =
    "void readBack(const std::string& file)\n{\n"
    "    const std::string command = \"sqlite3 '\" + file + \"' 'SELECT 1'\";\n"
    "    ASSERT_EQ(std::system(command.c_str()), 0);\n}\n";

// Line numbers in the expected texts count from 1 within the text of the case: in
// scripts/make-catalogue the shebang is 1 and the pipe into sqlite3 is 5. The names become part of
// the test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Calls, CheckProgramsTest,
    ::testing::Values(
        Case{"TestOutsideTheList", "tests/store_test.cpp", kTestCallingSqlite, "python3", false,
             {"sqlite3 (called at tests/store_test.cpp:3)", "package sqlite3", "add sqlite3 to its list"}},
        Case{"TestInsideTheList", "tests/store_test.cpp", kTestCallingSqlite, "python3 sqlite3", true, {}},
        Case{"ProgramThatIsNotInstalled", "tests/tool_test.cpp",
             "FILE* pipe = popen(\"ovl-no-such-program --version\", \"r\");\n", "sqlite3", false,
             {"ovl-no-such-program (called at tests/tool_test.cpp:1) is not installed"}},
        Case{"ScriptStepOutsideTheList", "scripts/make-catalogue",
             "#!/bin/sh\nset -eu\nout=$(mktemp)\nfor t in a b; do\n  echo \"$t\" | sqlite3 \"$out\"\ndone\n",
             "python3", false, {"sqlite3 (called at scripts/make-catalogue:5)", "package sqlite3"}},
        Case{"ScriptProbingAnOptionalProgram", "scripts/refresh",
             "#!/bin/sh\nif command -v sqlite3 >/dev/null; then\n  sqlite3 x.db .dump\nfi\n", "python3", true, {}},
        Case{"BuildStepOutsideTheList", "tools/CMakeLists.txt",
             "add_custom_command(OUTPUT db\n  COMMAND sqlite3 db .dump\n  VERBATIM)\n", "python3", false,
             {"sqlite3 (called at tools/CMakeLists.txt:2)"}},
        Case{"BuildStepRunningABuiltTool", "tools/CMakeLists.txt",
             "ovl_executable(make-db)\nadd_custom_command(OUTPUT db COMMAND make-db db)\n", "python3", true, {}},
        Case{"PythonModuleOutsideTheList", "tests/read_token.py", "import json\nimport jwt\n", "python3", false,
             {"python3 module jwt (called at tests/read_token.py:2)"}}),
    [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
