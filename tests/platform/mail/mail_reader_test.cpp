/*
 * Renders messages to a temporary file, runs a Python script on it and compares the JSON that the
 * script prints with the fields that went in. The fixture's read method makes this round trip, and
 * a table of cases supplies names, subjects, domains and attachments that are hard to encode. Two
 * further tests need no Python: one checks which addresses are refused, the other which recipients
 * the envelope lists. All of them build a mail::MimeMessage directly.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/foundation/atomic_write.h"
#include "platform/foundation/base64.h"
#include "platform/foundation/json.h"
#include "platform/mail/mime_message.h"

// Every message is read back by a standard mail reader: Python's email
// package in strict policy (tests/platform/mail/parse_message.py), which
// reports the fields it sees and every defect it finds.

using foundation::Value;

namespace foundation {
// Failures show the reader's values as JSON.
void PrintTo(const Value& value, std::ostream* out) { *out << writeJson(value, false); }
}  // namespace foundation

namespace {

// The expected recipients are pairs of display name and bare address, with an empty name where the
// message gives none.
struct Case {
    const char* name;
    mail::MimeMessage message;
    // What the reader must see, in the order written.
    std::vector<std::pair<std::string, std::string>> to;
};

// Returns everything the command prints, or an empty string if it cannot be started. The exit
// status is not examined, so a failing command shows up in read as output that is not the expected
// JSON.
std::string run(const std::string& command)
{
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

class MailReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* source = std::getenv("OVL_SOURCE_DIR");
        if (!source) GTEST_SKIP() << "OVL_SOURCE_DIR is not set (run through ctest)";
        script = std::filesystem::path(source) / "tests/platform/mail/parse_message.py";
    }
    // Also runs after a skip, when no file was written. Removing a missing file is not an error.
    void TearDown() override { std::filesystem::remove(file); }

    // The reader's view of the rendered message.
    Value read(const mail::MimeMessage& message, double date, const std::string& messageID)
    {
        EXPECT_TRUE(foundation::writeFileAtomically(file.string(), message.render(date, messageID, "ovl-b-1")));
        // Standard error is merged into the output, so a Python traceback ends up in the failure
        // message below instead of being lost.
        const std::string output = run("python3 '" + script.string() + "' '" + file.string() + "' 2>&1");
        auto parsed = foundation::parseJson(output);
        EXPECT_TRUE(parsed) << output;
        // A failed parse gives an empty value, so the caller has to check for failures before it
        // uses the fields.
        return parsed ? *parsed.value : Value();
    }

    std::filesystem::path script;
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("ovl-mail-" + std::to_string(::getpid()) + ".eml");
};

Value pair(const std::string& display, const std::string& address) { return Value::array({display, address}); }

mail::MailAttachment attachment(const std::string& name, const std::string& type, const std::string& bytes)
{
    // Built from a string's iterators and not from a C string, so zero bytes inside the data are
    // kept.
    return {foundation::Data(bytes.begin(), bytes.end()), type, name};
}

}  // namespace

TEST_F(MailReaderTest, EveryFieldReadsBackExactlyAndWithoutDefects)
{
    // Long and full of multi-byte characters, so it must be split over several encoded words and
    // come back without a damaged character at any seam.
    const std::string longSubject =
        "Ce soir sur Orvandelyte : « Les grandes migrations », épisode 3, suivi d’un entretien avec l’équipe "
        "de tournage au Groenland — 日本語の字幕つき";
    const std::string longName = "Affiche de l’été 2026 — très grande version pour l’écran du salon.jpg";
    std::vector<Case> cases;
    {
        Case c{"non-ASCII names, subject and attachment name", {}, {}};
        c.message.from = "Zoë Ångström <zoe@example.org>";
        // The second entry is a single recipient whose text contains a comma. It must not turn
        // into two: everything before the last @ becomes a quoted local part, as the expected list
        // below shows.
        c.message.to = {"Émile Durand <emile@example.org>", "a@x.example, b@x.example", "\"Doe, John\" <john@example.org>"};
        c.message.cc = {"Renée Clair <renee@example.org>"};
        c.message.bcc = {"hidden@example.org"};
        c.message.subject = longSubject;
        c.message.body = "Rendez-vous à 21 h.\n";
        // The explicit length of 5 is needed because the data contains a zero byte, at which a
        // plain C string would end.
        c.message.attachments = {attachment(longName, "image/jpeg", std::string("\xff\xd8\xff\x00\x01", 5)),
                                 attachment("programme.pdf", "application/pdf", "%PDF-1.4")};
        c.to = {{"Émile Durand", "emile@example.org"},
                {"", "\"a@x.example, b\"@x.example"},
                {"Doe, John", "john@example.org"}};
        cases.push_back(c);
    }
    {
        Case c{"ASCII subject that looks like an encoded word", {}, {}};
        c.message.from = "viewer@example.org";
        c.message.to = {"friend@example.org"};
        // Plain ASCII, yet it cannot be written as it stands: a reader would decode the first
        // word, and the subject would no longer match what was set.
        c.message.subject = "=?UTF-8?B?SGVsbG8=?= is what the old client wrote";
        c.message.body = "plain";
        c.to = {{"", "friend@example.org"}};
        cases.push_back(c);
    }
    {
        Case c{"long ASCII subject and a display name with specials", {}, {}};
        // Parentheses mark a comment in an address header, so this display name has to be quoted
        // or encoded to be read back whole.
        c.message.from = "Night Desk (Orvandelyte) <desk@example.org>";
        c.message.to = {"Ana Lima <ana@example.org>"};
        c.message.subject = "Tonight on Orvandelyte: the lighthouse keepers of the northern coast, then the late "
                            "film about the glassblowers of Murano and the river boats of the Mekong";
        c.message.body = "<p>See you there</p>";
        c.message.bodyIsHTML = true;
        c.to = {{"Ana Lima", "ana@example.org"}};
        cases.push_back(c);
    }
    {
        Case c{"quoted names, domains outside ASCII, long names, a long word and a long file name", {}, {}};
        c.message.from = "Zoë <zoe@exämple.org>";
        // The escaped quotes and the comma belong to the name. The reader must return them without
        // the backslashes and without splitting the entry at the comma.
        c.message.to = {"\"Doe \\\"JD\\\", John\" <john@example.org>",
                        "Marie-Thérèse Wolkenstein-Trauttmansdorff de la Rochefoucauld <mt@bücher.example>",
                        "\"The Late Film Desk, Orvandelyte Channel, Northern Coast Edition (Weekends)\" <late@example.org>"};
        // A word of 300 letters has no space at which the line could be folded, yet the
        // 78-character limit checked below still applies.
        c.message.subject = std::string(300, 'x');
        c.message.body = "ok";
        c.message.attachments = {attachment("programme of the week for the lighthouse keepers of the coast.pdf",
                                            "application/pdf", "%PDF-1.4")};
        c.to = {{"Doe \"JD\", John", "john@example.org"},
                {"Marie-Thérèse Wolkenstein-Trauttmansdorff de la Rochefoucauld", "mt@xn--bcher-kva.example"},
                {"The Late Film Desk, Orvandelyte Channel, Northern Coast Edition (Weekends)", "late@example.org"}};
        cases.push_back(c);
    }

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Value seen = read(c.message, 1767225600, "3f2a9c.1767225600000@example.org");
        // The expectations in read do not stop the test, so this keeps the lines below from
        // dereferencing fields of an empty value. It also ends the loop after the first case that
        // fails.
        if (HasFailure()) return;
        EXPECT_EQ(seen["defects"], Value::array({}));
        EXPECT_EQ(seen["asciiOnly"], Value(true));
        // Mail standards recommend at most 78 characters per line, not counting the line end.
        EXPECT_LE(*seen["longestLine"].getInteger(), 78);
        EXPECT_EQ(seen["bareLineFeeds"], Value(0));
        ASSERT_EQ(seen["from"].size(), 1u);
        // Index 1 of the pair is the address. Header and envelope must name the same sender, also
        // when its domain had to be converted.
        EXPECT_EQ(seen["from"][0][1], Value(mail::MimeMessage{c.message}.envelope()["from"]));
        EXPECT_EQ(seen["subject"], Value(c.message.subject));
        EXPECT_EQ(seen["date"].getDouble(), 1767225600.0);
        EXPECT_EQ(seen["messageID"], Value("<3f2a9c.1767225600000@example.org>"));
        EXPECT_EQ(seen["hasBcc"], Value(false));
        EXPECT_EQ(seen["body"], Value(c.message.body));
        ASSERT_EQ(seen["to"].size(), c.to.size());
        for (std::size_t i = 0; i < c.to.size(); ++i)
            EXPECT_EQ(seen["to"][i], pair(c.to[i].first, c.to[i].second)) << i << " " << writeJson(seen["to"][i], false);
        ASSERT_EQ(seen["attachments"].size(), c.message.attachments.size());
        for (std::size_t i = 0; i < c.message.attachments.size(); ++i) {
            const auto& a = c.message.attachments[i];
            // The name is compared in full, so long and accented file names must survive being
            // split or encoded.
            EXPECT_EQ(seen["attachments"][i]["filename"], Value(a.fileName));
            EXPECT_EQ(seen["attachments"][i]["contentType"], Value(a.mimeType));
            EXPECT_EQ(seen["attachments"][i]["data"],
                      Value(foundation::base64Encode(std::string_view(reinterpret_cast<const char*>(a.data.data()), a.data.size()))));
        }
    }
    // The first case's sender and copy.
    const Value first = read(cases[0].message, 1767225600, "x@example.org");
    EXPECT_EQ(first["from"][0], pair("Zoë Ångström", "zoe@example.org"));
    EXPECT_EQ(first["cc"], Value::array({pair("Renée Clair", "renee@example.org")}));
    // The sender's domain was given with a letter outside ASCII and is read back in its ASCII
    // form, while the display name returns as written.
    EXPECT_EQ(read(cases.back().message, 1767225600, "x@example.org")["from"][0], pair("Zoë", "zoe@xn--exmple-cua.org"));
}

TEST(MimeAddressTest, AnAddressOutsideASCIIBeforeItsAtOrWithABrokenDomainIsRefused)
{
    struct Address {
        const char* recipient;
        const char* problem;  // a part of the reason, or null when it can be written
    };
    // A domain outside ASCII has an ASCII form and can be written, but the part before the @ has
    // none. The display name makes no difference, as the second entry shows. In the last entry the
    // domain contains a symbol that internationalized domain names do not allow.
    const std::vector<Address> addresses = {
        {"Zoë <zoe@exämple.org>", nullptr},
        {"\"Zoë\" <zoë@example.org>", "outside ASCII before its @"},
        {"émile@example.org", "outside ASCII before its @"},
        {"emile@ex\xe2\x98\x83mple.org", "not a valid internationalized domain name"},
    };
    for (const auto& a : addresses) {
        mail::MimeMessage message;
        message.from = "desk@example.org";
        // The address is put in Bcc, which the rendered message leaves out, so the check has to
        // cover recipients beyond those in the headers.
        message.bcc = {a.recipient};
        const auto problem = message.addressProblem();
        if (a.problem == nullptr) {
            EXPECT_FALSE(problem) << a.recipient << ": " << *problem;
        } else {
            ASSERT_TRUE(problem) << a.recipient;
            EXPECT_NE(problem->find(a.problem), std::string::npos) << *problem;
        }
    }
}

TEST(MimeEnvelopeTest, TheEnvelopeNamesEveryRecipientBccIncluded)
{
    mail::MimeMessage message;
    message.from = "Zoë <zoe@example.org>";
    message.to = {"Émile <emile@example.org>"};
    message.cc = {"cc@example.org"};
    message.bcc = {"Hidden Friend <hidden@example.org>"};
    const Value envelope = message.envelope();
    EXPECT_EQ(envelope["from"], Value("zoe@example.org"));
    // The order is To, then Cc, then Bcc, and each entry is reduced to its bare address.
    EXPECT_EQ(envelope["recipients"],
              Value::array({"emile@example.org", "cc@example.org", "hidden@example.org"}));
    EXPECT_EQ(message.render(0, "id@example.org", "b").find("hidden"), std::string::npos);
}
