// vantrel check on small panel images, each with one defect, and on a generated fleet.
#include "clean_image.h"
#include "support/folder_snapshot.h"
#include "support/host_panel.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;
using testing_support::folder_snapshot;
using testing_support::read_host_file;
using testing_support::run_process;

// The time given to a single run of the command. The longest list it has to cover is the fleet of
// 240 panels.
constexpr std::chrono::seconds patience{120};

using check_testing::make_clean_root;
using check_testing::shortcut;
using check_testing::write_file;

// Reads one JSON document a line. A line that does not parse, an empty one included, throws and so
// fails the test that asked.
std::vector<nlohmann::json> json_lines(const fs::path& file) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(read_host_file(file));
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// A reader of the XML the check writes, strict where a CI system's parser is: the document must
// be UTF-8 of the characters XML 1.0 holds, every element closed by its own name, and no raw
// markup character in text or attribute values. It throws on the first fault.
struct XmlElement {
    std::string name;
    std::map<std::string, std::string> attributes;
    // The element's own text, put together from the pieces around its children; the text of a
    // child stays with the child.
    std::string text;
    // A vector may be declared with the type still being defined, which lets elements nest to any
    // depth.
    std::vector<XmlElement> children;

    // Looks at direct children alone and keeps document order. The pointers lead into this
    // element, so it must outlive them and keep its children unchanged.
    std::vector<const XmlElement*> named(const std::string& child) const {
        std::vector<const XmlElement*> found;
        for (const auto& c : children)
            if (c.name == child) found.push_back(&c);
        return found;
    }
};

// The lead byte tells the length of the sequence, and each later byte carries six bits. U+20AC
// takes three bytes: 0xE0 | 0x2, 0x80 | 0x02 and 0x80 | 0x2C, that is E2 82 AC. The caller has
// already ruled out surrogates and codes above 0x10FFFF.
void append_utf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Leaves out the control characters below 0x20 other than tab, line feed and carriage return, the
// surrogates, and U+FFFE and U+FFFF. 0x7F is allowed, and the test of hostile panel names counts
// on that.
bool xml_character(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

class XmlReader {
public:
    // The whole text is checked before any parsing, so the methods below can step through it byte
    // by byte and copy what they do not treat as markup.
    explicit XmlReader(std::string text) : m_text(std::move(text)) { check_characters(); }

    // Takes an optional XML declaration, one root element and white space around it. Comments,
    // document types and CDATA sections are refused, because a name must follow each '<' that
    // opens an element.
    XmlElement document() {
        if (m_text.starts_with("<?xml")) m_at = m_text.find("?>") + 2;
        skip_space();
        XmlElement root = element();
        skip_space();
        if (m_at != m_text.size()) fault("text after the root element");
        return root;
    }

private:
    // The position reported is where reading stands, so a method calls this before it moves on.
    // Being marked as not returning, it can end a branch that has nothing to return.
    [[noreturn]] void fault(const std::string& what) const {
        throw std::runtime_error(what + " at byte " + std::to_string(m_at));
    }

    void check_characters() {
        for (std::size_t i = 0; i < m_text.size();) {
            const auto lead = static_cast<unsigned char>(m_text[i]);
            // A lead byte from 0x80 to 0xDF is given length 2 here; the test below then throws out
            // those that cannot start a sequence.
            const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            // Bytes 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 could only start an
            // overlong one, and those above 0xF4 lead past U+10FFFF. The length is checked here
            // too, so the loop below stays inside the text.
            if ((lead >= 0x80 && lead < 0xC2) || lead > 0xF4 || i + length > m_text.size())
                throw std::runtime_error("no UTF-8 at byte " + std::to_string(i));
            // Strips the length marker from the lead byte: for three bytes the mask is 0x7F >> 3 =
            // 0x0F, so 0xEF gives 0xF.
            char32_t code = length == 1 ? lead : lead & (0x7F >> length);
            for (std::size_t k = 1; k < length; ++k) {
                const auto next = static_cast<unsigned char>(m_text[i + k]);
                if ((next & 0xC0) != 0x80)
                    throw std::runtime_error("no UTF-8 at byte " + std::to_string(i));
                // For EF BF BD the code grows from 0xF to 0x3FF and then to 0xFFFD, the
                // replacement character.
                code = (code << 6) | (next & 0x3F);
            }
            // Also stops sequences that are well formed by their bytes but spell a surrogate, such
            // as ED A0 80 for U+D800, or a code above U+10FFFF, such as F4 90 80 80.
            if (!xml_character(code))
                throw std::runtime_error("a character XML cannot hold at byte " +
                                         std::to_string(i));
            i += length;
        }
    }

    void skip_space() {
        // The cast matters because isspace is undefined for negative values, which bytes above
        // 0x7F have where char is signed. Vertical tab and form feed, which isspace also accepts,
        // were refused by the character check.
        while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at])))
            ++m_at;
    }

    // Takes ASCII letters, digits and four marks, which is narrower than XML allows. A name with
    // any other character ends early, and the caller then faults on what follows.
    std::string name() {
        const std::size_t start = m_at;
        while (m_at < m_text.size() &&
               (std::isalnum(static_cast<unsigned char>(m_text[m_at])) ||
                std::string_view("_-.:").find(m_text[m_at]) != std::string_view::npos))
            ++m_at;
        if (m_at == start) fault("a name expected");
        return m_text.substr(start, m_at - start);
    }

    // Steps past the character when it is there; at the end of the text it faults rather than
    // reading on.
    void expect(char c) {
        if (m_at >= m_text.size() || m_text[m_at] != c) fault(std::string("'") + c + "' expected");
        ++m_at;
    }

    // Starts on the '&' and leaves the position after the ';'. The character is appended as it is,
    // so white space written as a reference escapes the normalising that raw white space in an
    // attribute value goes through.
    void reference(std::string& out) {
        const std::size_t end = m_text.find(';', m_at);
        if (end == std::string::npos) fault("an unended reference");
        const std::string ref = m_text.substr(m_at + 1, end - m_at - 1);
        // The five names XML defines without a document type; any other name is a fault.
        static const std::map<std::string, char> named{
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        if (const auto it = named.find(ref); it != named.end()) {
            out += it->second;
        } else if (ref.size() > 1 && ref[0] == '#') {
            const bool hex = ref[1] == 'x';
            // The digits start after "#" or "#x": "#10" is read in base 10 and "#xA" in base 16,
            // and both give a line feed. A reference without digits makes stoul throw, which fails
            // the test as well.
            const char32_t code =
                static_cast<char32_t>(std::stoul(ref.substr(hex ? 2 : 1), nullptr, hex ? 16 : 10));
            // A reference does not make a forbidden character legal: &#1; is as wrong as the raw
            // byte. A writer therefore has to replace such a character and cannot escape it.
            if (!xml_character(code)) fault("a reference to a character XML cannot hold");
            append_utf8(out, code);
        } else {
            fault("an unknown reference &" + ref + ";");
        }
        m_at = end + 1;
    }

    // Reads one element from its '<' to just after its end, calling itself for each child. It
    // leaves either at "/>" in the first loop or at the matching end tag in the second.
    XmlElement element() {
        expect('<');
        XmlElement e;
        e.name = name();
        for (;;) {
            skip_space();
            if (m_at >= m_text.size()) fault("an unended tag");
            if (m_text[m_at] == '/') {
                ++m_at;
                expect('>');
                return e;
            }
            if (m_text[m_at] == '>') {
                ++m_at;
                break;
            }
            const std::string attribute = name();
            expect('=');
            // The position may be the end of the text, where indexing a string gives a null
            // character; that is no quote, so the next line faults.
            const char quote = m_text[m_at];
            if (quote != '"' && quote != '\'') fault("a quoted value expected");
            // The value runs to the same kind of quote that opened it, so the other kind may stand
            // inside it unescaped.
            ++m_at;
            std::string value;
            while (m_at < m_text.size() && m_text[m_at] != quote) {
                // Only '<' is refused here, as XML lets a raw '>' stand in an attribute value.
                if (m_text[m_at] == '<') fault("'<' in an attribute value");
                // A parser normalises raw white space in a value to spaces.
                if (m_text[m_at] == '&') {
                    reference(value);
                } else {
                    const char c = m_text[m_at++];
                    value += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
                }
            }
            expect(quote);
            // The map takes a key once; a second attribute of the same name is refused instead of
            // silently dropped.
            if (!e.attributes.emplace(attribute, value).second) fault("a repeated attribute");
        }
        for (;;) {
            if (m_at >= m_text.size()) fault("<" + e.name + "> is not closed");
            // Tested before the single '<', which also begins an end tag. Near the end of the text
            // compare looks at the bytes that are left, so it does not run over.
            if (m_text.compare(m_at, 2, "</") == 0) {
                m_at += 2;
                if (name() != e.name) fault("<" + e.name + "> closed by another name");
                skip_space();
                expect('>');
                return e;
            }
            if (m_text[m_at] == '<') {
                // The child is read to its end before the loop goes on, so the next byte belongs
                // to this element again.
                e.children.push_back(element());
            } else if (m_text[m_at] == '&') {
                // Goes to the text without passing the test for "]]>", so a '>' written as &gt;
                // after "]]" is accepted.
                reference(e.text);
            } else if (m_text.compare(m_at, 3, "]]>") == 0) {
                fault("]]> in text");
            } else {
                e.text += m_text[m_at++];
            }
        }
    }

    std::string m_text;
    // The next byte to read. The parsing methods share it: each starts where the one before
    // stopped.
    std::size_t m_at = 0;
};

// One way to spoil a clean root and the finding it must give. The label also names the panel's
// folder, so labels have to be unique and usable as folder names.
struct DefectCase {
    const char* label;
    std::function<void(const fs::path& root)> spoil;  // on a clean root
    const char* code;                                 // empty: nothing is found
    const char* path;                                 // the finding's path, or "" for null
    // With a profile the image's files go into the folder fs below the panel's, which the profile
    // names as its root. Without one the panel's folder is itself the root.
    const char* profile = nullptr;                    // a panel.toml beside the root
};

const std::vector<DefectCase> defect_cases = {
    {"clean", [](const fs::path&) {}, "", ""},
    {"read_only_program",
     [](const fs::path& root) {
         // Replaces all the permission bits, so no one is left with the right to write and the
         // program shows up as read-only.
         fs::permissions(root / "Flash Disk/Run/Run1/Panel.exe", fs::perms::owner_read);
     },
     "run_entry_attributes", "\\Flash Disk\\Run\\Run1\\Panel.exe"},
    {"backup_name",
     [](const fs::path& root) {
         // The program's bytes stay the same; what makes the defect is the name, which no longer
         // ends in .exe.
         fs::rename(root / "Flash Disk/Run/Run1/Panel.exe",
                    root / "Flash Disk/Run/Run1/Panel.exe.bak");
     },
     "run_entry_name", "\\Flash Disk\\Run\\Run1\\Panel.exe.bak"},
    {"short_name",
     [](const fs::path& root) {
         fs::rename(root / "Flash Disk/Run/Run1/Panel.exe", root / "Flash Disk/Run/Run1/ab");
     },
     "run_entry_short_name", "\\Flash Disk\\Run\\Run1\\ab"},
    {"long_name",
     [](const fs::path& root) {
         fs::rename(root / "Flash Disk/Run/Run1/Panel.exe",
                    root / ("Flash Disk/Run/Run1/" + std::string(75, 'p') + ".exe"));
     },
     "run_entry_too_long", ""},
    {"no_program", [](const fs::path& root) { fs::remove(root / "Flash Disk/Run/Run1/Panel.exe"); },
     "shell_started", ""},
    {"card_only",
     [](const fs::path& root) {
         // The whole folder goes, not just the program in it, and the card gets the one program
         // left to start.
         fs::remove_all(root / "Flash Disk/Run/Run1");
         write_file(root / "SD Card/Run/Run1/Panel.exe", "program");
     },
     "started_from_sd_card", "\\SD Card\\Run\\Run1\\Panel.exe"},
    {"no_count",
     [](const fs::path& root) {
         // Written without the helper, so the file has the quoted command but no count and '#' in
         // front.
         write_file(root / "Flash Disk/SHORTCUT/Bad.lnk", "\"\\Windows\\calc.exe\"");
     },
     "shortcut_no_count", "\\Flash Disk\\SHORTCUT\\Bad.lnk"},
    {"wrong_count",
     [](const fs::path& root) {
         // The explicit length keeps the null byte inside the string: three characters of "50#",
         // 19 of the quoted path and the null make 23. The count of 50 is far more than what
         // follows it.
         write_file(root / "Flash Disk/SHORTCUT/Bad.lnk",
                    std::string("50#\"\\Windows\\calc.exe\"\0", 23));
     },
     "shortcut_count_mismatch", "\\Flash Disk\\SHORTCUT\\Bad.lnk"},
    {"undecodable",
     [](const fs::path& root) {
         // The hex escape ends at the dot, which is no hex digit, so the file holds the single
         // byte 0x81 before ".exe".
         write_file(root / "Flash Disk/SHORTCUT/Bad.lnk", shortcut("\"\\Windows\\\x81.exe\""));
     },
     "shortcut_undecodable", "\\Flash Disk\\SHORTCUT\\Bad.lnk"},
    {"missing_target",
     [](const fs::path& root) {
         write_file(root / "Flash Disk/SHORTCUT/Gone.lnk", shortcut("gone.exe"));
     },
     "shortcut_target_missing", "\\Flash Disk\\SHORTCUT\\Gone.lnk"},
    {"desktop_in_the_way",
     [](const fs::path& root) {
         // Filled first and made read-only after, since the write needs the permission that the
         // next line takes away.
         write_file(root / "Windows/Desktop/Panel.lnk", "old");
         fs::permissions(root / "Windows/Desktop/Panel.lnk", fs::perms::owner_read);
     },
     "shortcut_not_copied", "\\Flash Disk\\SHORTCUT\\Panel.lnk"},
    {"no_desktop", [](const fs::path& root) { fs::remove(root / "Windows/Desktop"); }, "no_desktop",
     "\\Windows\\바탕 화면"},
    {"own_missing",
     [](const fs::path& root) { fs::remove(root / "Flash Disk/SHORTCUT/Vantrel.lnk"); },
     "own_shortcut_missing", "\\Flash Disk\\SHORTCUT\\Vantrel.lnk"},
    {"own_empty",
     [](const fs::path& root) { write_file(root / "Flash Disk/SHORTCUT/Vantrel.lnk", ""); },
     "own_shortcut_empty", "\\Flash Disk\\SHORTCUT\\Vantrel.lnk"},
    {"own_different",
     [](const fs::path& root) {
         // A well-formed shortcut under the expected name, but with another command in it.
         write_file(root / "Flash Disk/SHORTCUT/Vantrel.lnk",
                    shortcut("\"\\Flash Disk\\Run\\Vantrel.exe\""));
     },
     "own_shortcut_different", "\\Flash Disk\\SHORTCUT\\Vantrel.lnk"},
    {"setup_at_boot", [](const fs::path&) {}, "setup_at_boot", "",
     "root = \"fs\"\n[icf]\nstart_mode = 1\n"},
};

// Gives each test a folder of its own for images and reports, and runs the real binary on them as
// a separate process.
class CheckCommand : public testing::Test {
protected:
    testing_support::ProcessResult check(std::vector<std::string> arguments) const {
        // Callers pass only what comes after "vantrel check"; the program and the subcommand are
        // put in front here.
        arguments.insert(arguments.begin(), {VANTREL_BINARY, "check"});
        testing_support::ProcessSetup setup;
        // A folder that is not there: the check needs none, and makes none.
        setup.environment = {"TMPDIR=" + temporary_folder().string()};
        return run_process(arguments, setup, patience);
    }
    fs::path temporary_folder() const { return m_folder / "temporary"; }
    const testing_support::TemporaryFolder m_temporary{"vantrel-check-"};
    // Initialised from the member above, so the two must stay in this order.
    const fs::path m_folder = m_temporary.path();
};

// All the defects go through one run, so a finding that strays from one image into another's
// report would show as well.
TEST_F(CheckCommand, FindsEachDefectWithItsCodeAndPathAndLeavesTheImagesAsTheyWere) {
    // Four jobs work at once, yet the reports are expected in the order of the arguments: below,
    // report i is compared with case i.
    std::vector<std::string> arguments{"--jobs", "4", "--setup", "--json",
                                       (m_folder / "report.jsonl").string()};
    std::map<std::string, std::map<std::string, std::string>> before;
    for (const auto& c : defect_cases) {
        const fs::path panel = m_folder / c.label;
        const fs::path root = c.profile ? panel / "fs" : panel;
        make_clean_root(root);
        c.spoil(root);
        if (c.profile) write_file(panel / "panel.toml", c.profile);
        // Taken after the spoiling, so what is compared later is the image just as the command
        // received it.
        before[c.label] = folder_snapshot(panel);
        arguments.push_back(panel.string());
    }
    const auto result = check(arguments);
    // One run has one status, so the panels with errors decide it even though the first image is
    // clean.
    EXPECT_EQ(result.status, 1) << result.err;

    const auto reports = json_lines(m_folder / "report.jsonl");
    // An ASSERT, since the loop indexes the reports by the number of cases.
    ASSERT_EQ(reports.size(), defect_cases.size());
    for (std::size_t i = 0; i < defect_cases.size(); ++i) {
        const DefectCase& c = defect_cases[i];
        const auto& report = reports[i];
        SCOPED_TRACE(c.label);
        EXPECT_EQ(report["panel"], (m_folder / c.label).string());
        EXPECT_TRUE(report["setup"]["shown"].get<bool>());
        if (*c.code == '\0') {
            EXPECT_TRUE(report["findings"].empty()) << report.dump();
        } else {
            bool found = false;
            for (const auto& finding : report["findings"]) {
                // A defect may bring other findings with it, and they are passed over. Only the
                // clean case asks for an empty list.
                if (finding["code"] != c.code) continue;
                found = true;
                if (*c.path != '\0') {
                    EXPECT_EQ(finding["path"], c.path);
                }
                EXPECT_FALSE(finding["message"].get<std::string>().empty());
            }
            EXPECT_TRUE(found) << report.dump();
        }
        // The boot copies shortcuts and the like, and none of it may reach the image on the host.
        EXPECT_EQ(folder_snapshot(m_folder / c.label), before[c.label]);
    }
    // The command was given this folder as TMPDIR; that it is still missing shows that nothing was
    // written there.
    EXPECT_FALSE(fs::exists(temporary_folder()));
}

// A profile inside an image is the image's word, not the user's: it may not have the check run
// the image's programs on the host, nor lead it to a root outside the image.
TEST_F(CheckCommand, RunsNoProgramOfTheImageAndReadsNoRootOutsideIt) {
    const fs::path marker = m_folder / "the image's program ran";
    const fs::path runs = m_folder / "runs_its_program";
    make_clean_root(runs / "fs");
    write_file(runs / "fs/Flash Disk/Run/Run1/Panel.exe",
               "#!/bin/sh\ntouch '" + marker.string() + "'\n");
    fs::permissions(runs / "fs/Flash Disk/Run/Run1/Panel.exe", fs::perms::owner_all);
    write_file(runs / "panel.toml", "root = \"fs\"\n[shell]\nrun_host_programs = true\n");

    // Each leads to a clean root beside the image, which the check must not boot.
    make_clean_root(m_folder / "beside");
    // Three ways out of the image follow: a relative path that climbs, an absolute path, and a
    // link.
    const fs::path climbs = m_folder / "climbs_out";
    write_file(climbs / "panel.toml", "root = \"../beside\"\n");
    const fs::path absolute = m_folder / "names_an_absolute_root";
    write_file(absolute / "panel.toml", "root = \"" + (m_folder / "beside").string() + "\"\n");
    const fs::path linked = m_folder / "links_out";
    write_file(linked / "panel.toml", "root = \"fs\"\n");
    // The root named in this profile looks as if it were inside the image. Only following the link
    // shows that it is not.
    fs::create_directory_symlink(m_folder / "beside", linked / "fs");

    const auto result = check({"--json", (m_folder / "report.jsonl").string(), runs.string(),
                               climbs.string(), absolute.string(), linked.string()});

    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_FALSE(fs::exists(marker));
    const auto reports = json_lines(m_folder / "report.jsonl");
    ASSERT_EQ(reports.size(), 4u);
    // The launcher's choice is still reported for the image whose root is its own.
    EXPECT_EQ(reports[0]["started"], "\\Flash Disk\\Run\\Run1\\Panel.exe");
    // Starts at 1, as the first report is of the image with its root inside.
    for (std::size_t i = 1; i < reports.size(); ++i) {
        SCOPED_TRACE(reports[i]["panel"].get<std::string>());
        // A null mode goes with an image that was not booted, and the refusal is then its one
        // finding.
        EXPECT_TRUE(reports[i]["mode"].is_null());
        ASSERT_EQ(reports[i]["findings"].size(), 1u) << reports[i].dump();
        EXPECT_EQ(reports[i]["findings"][0]["code"], "root_outside_image");
    }
    EXPECT_FALSE(fs::exists(temporary_folder()));
}

// A listed empty folder below a link of the image is not made through it, and the folder the link
// leads to stays as it was.
TEST_F(CheckCommand, MakesNoListedFolderThroughALink) {
    // Left empty on purpose, so that anything made through the link would show.
    const fs::path outside = m_folder / "outside";
    fs::create_directories(outside);
    const fs::path panel = m_folder / "lists_below_a_link";
    make_clean_root(panel / "fs");
    write_file(panel / "panel.toml", "root = \"fs\"\n");
    fs::create_directory_symlink(outside, panel / "fs/Windows/Out");
    // The listed path starts with fs, so it is counted from the panel's folder and not from the
    // root; its third part, Out, is the link.
    write_file(panel / "empty_folders.txt", "fs/Windows/Out/made\n");

    const auto result = check({"--json", (m_folder / "report.jsonl").string(), panel.string()});

    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_TRUE(fs::is_empty(outside));
    const auto reports = json_lines(m_folder / "report.jsonl");
    ASSERT_EQ(reports.size(), 1u);
    ASSERT_EQ(reports[0]["findings"].size(), 1u) << reports[0].dump();
    EXPECT_EQ(reports[0]["findings"][0]["code"], "unreadable");
    // The code "unreadable" covers other failures too, so the message has to name the link as the
    // reason.
    EXPECT_NE(reports[0]["findings"][0]["message"].get<std::string>().find("is a link"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(temporary_folder()));
}

// Enough panels for six jobs to overlap many times, which would bring out reports lost, doubled or
// mixed up between them.
TEST_F(CheckCommand, ReportsEveryPanelOfAFleetOnce) {
    constexpr int fleet = 240;
    std::vector<std::string> arguments{"--jobs", "6", "--json",
                                       (m_folder / "fleet.jsonl").string()};
    std::set<std::string> with_errors;
    for (int i = 0; i < fleet; ++i) {
        const fs::path root = m_folder / ("panel-" + std::to_string(i));
        make_clean_root(root);
        // Spoils panels 3, 10, 17 and so on up to 234: 34 of the 240. The remove call deletes a
        // folder only if it is empty, so the clean image's desktop must hold nothing.
        if (i % 7 == 3) {
            fs::remove(root / "Windows/Desktop");
            with_errors.insert(root.string());
        }
        arguments.push_back(root.string());
    }
    const auto result = check(arguments);
    EXPECT_EQ(result.status, 1) << result.err;
    const auto reports = json_lines(m_folder / "fleet.jsonl");
    ASSERT_EQ(reports.size(), static_cast<std::size_t>(fleet));
    std::set<std::string> reported;
    for (int i = 0; i < fleet; ++i) {
        const auto& report = reports[static_cast<std::size_t>(i)];
        const std::string panel = report["panel"];
        reported.insert(panel);
        bool error = false;
        for (const auto& finding : report["findings"]) error = error || finding["level"] == "error";
        // Checked both ways: a broken panel must have an error, and a sound one must have none.
        EXPECT_EQ(error, with_errors.contains(panel)) << report.dump();
    }
    // A set drops repeats, so with 240 reports and 240 different names each panel was reported
    // exactly once.
    EXPECT_EQ(reported.size(), static_cast<std::size_t>(fleet));

    // The same fleet without its broken panels passes.
    std::vector<std::string> clean{"--jobs", "6"};
    // Picks the panels out of the earlier arguments by their folder name, which leaves out the
    // options and the report's path.
    for (const auto& argument : arguments)
        if (argument.find("panel-") != std::string::npos && !with_errors.contains(argument))
            clean.push_back(argument);
    EXPECT_EQ(check(clean).status, 0);
}

// Each panel's picture after its boot, named after its place and its argument: the shell's
// desktop where the launcher started it, the program's stand-in where it started a program.
TEST_F(CheckCommand, WritesEachPanelsPicture) {
    const fs::path with_program = m_folder / "with-program";
    const fs::path without = m_folder / "without";
    make_clean_root(with_program);
    make_clean_root(without);
    // With the folder gone no program can be started from the flash disk, so the launcher falls
    // back to the shell.
    fs::remove_all(without / "Flash Disk/Run/Run1");
    const fs::path pictures = m_folder / "pictures";
    // Must exist beforehand: the command refuses a picture folder that is missing.
    fs::create_directories(pictures);

    const auto result =
        check({"--screenshots", pictures.string(), with_program.string(), without.string()});
    // The shell started for want of a program is an error of the second image's.
    EXPECT_EQ(result.status, 1) << result.err;
    // The number is the panel's place among the arguments, counted from 1 and padded to four
    // digits, so two panels with the same folder name would not share a file.
    const std::string program = read_host_file(pictures / "0001-with-program.png");
    const std::string desktop = read_host_file(pictures / "0002-without.png");
    // A PNG file begins with a byte that is no letter, followed by these three.
    EXPECT_EQ(program.substr(1, 3), "PNG");
    EXPECT_EQ(desktop.substr(1, 3), "PNG");
    // Guards against one picture being written for both panels.
    EXPECT_NE(program, desktop);
}

struct BadArguments {
    const char* label;
    std::vector<std::string> arguments;
};

// Adds the parameter through the interface because the fixture already derives from testing::Test;
// TestWithParam would bring in that base a second time.
class CheckArguments : public CheckCommand, public testing::WithParamInterface<BadArguments> {};

// Status 2 means the command line was refused, which a script can tell apart from status 1, a
// panel with findings that fail.
TEST_P(CheckArguments, AreRefusedWithStatusTwo) {
    const auto result = check(GetParam().arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("vantrel check:"), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Refused, CheckArguments,
    testing::Values(BadArguments{"no_panel", {}},
                    BadArguments{"no_panel_after_options", {"--setup"}},
                    BadArguments{"zero_jobs", {"--jobs", "0", "default"}},
                    BadArguments{"jobs_not_a_number", {"--jobs=many", "default"}},
                    BadArguments{"unknown_option", {"--fast", "default"}},
                    BadArguments{"json_in_missing_folder",
                                 {"--json", "/nonexistent/r.jsonl", "default"}},
                    BadArguments{"pictures_in_missing_folder",
                                 {"--screenshots", "/nonexistent/pictures", "default"}}),
    [](const testing::TestParamInfo<BadArguments>& info) { return std::string(info.param.label); });

// Four panels, each at one level: clean, an info alone, a warning alone, an error.
class CheckPipeline : public CheckCommand {
protected:
    // The levels come from the defects: a missing own shortcut is an info, a different one a
    // warning, a missing desktop an error. The cases below rely on each panel having nothing worse
    // than its level.
    CheckPipeline() {
        make_clean_root(panel("clean"));
        make_clean_root(panel("informs"));
        fs::remove(panel("informs") / "Flash Disk/SHORTCUT/Vantrel.lnk");
        make_clean_root(panel("warns"));
        write_file(panel("warns") / "Flash Disk/SHORTCUT/Vantrel.lnk",
                   shortcut("\"\\Flash Disk\\Run\\Vantrel.exe\""));
        make_clean_root(panel("broken"));
        fs::remove(panel("broken") / "Windows/Desktop");
    }
    // Needs only the temporary folder of the base class, which is ready before this class's
    // constructor runs.
    fs::path panel(const std::string& name) const { return m_folder / name; }
    // The arguments with each {NAME} made that panel's folder.
    std::vector<std::string> arguments(const std::vector<std::string>& templates) const {
        // For "{warns}", seven characters long, the five after the brace are taken, giving the
        // folder named warns. Other arguments pass through unchanged.
        std::vector<std::string> out;
        for (const auto& a : templates)
            out.push_back(a.starts_with('{') ? panel(a.substr(1, a.size() - 2)).string() : a);
        return out;
    }
};

// The form that standard output must have. For the two report forms the table is then expected on
// standard error.
enum class Shape { table, json_lines, junit, usage, version, none };

struct PipelineCase {
    const char* label;
    std::vector<std::string> arguments;
    int status;
    Shape out;              // what standard output holds
    const char* err = "";   // a part of standard error
    bool out_full = false;  // standard output is /dev/full
};

class CheckPipelineCases : public CheckPipeline,
                           public testing::WithParamInterface<PipelineCase> {};

// Runs the command directly rather than through the fixture's helper, because some cases need
// standard output sent elsewhere.
TEST_P(CheckPipelineCases, ExitAndWriteAsAPipelineExpects) {
    const PipelineCase& c = GetParam();
    std::vector<std::string> command = arguments(c.arguments);
    command.insert(command.begin(), {VANTREL_BINARY, "check"});
    testing_support::ProcessSetup setup;
    setup.environment = {"TMPDIR=" + temporary_folder().string()};
    // Linux fails each write to this device for want of space, which stands for a full disk
    // without filling one.
    if (c.out_full) setup.output = "/dev/full";
    const auto result = run_process(command, setup, patience);

    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    std::size_t panels = 0;
    // Counts the templates and not the finished command, where a panel can no longer be told from
    // another path.
    for (const auto& a : c.arguments) panels += a.starts_with('{') ? 1 : 0;
    switch (c.out) {
        case Shape::table:
            EXPECT_TRUE(result.out.starts_with("PANEL ")) << result.out;
            // Looks for "1 panel" or "2 panel", which also matches the plural.
            EXPECT_NE(result.out.find(std::to_string(panels) + " panel"), std::string::npos);
            break;
        case Shape::json_lines: {
            std::istringstream in(result.out);
            std::size_t lines = 0;
            // Each line must parse by itself, so a report broken over several lines would throw.
            for (std::string line; std::getline(in, line); ++lines)
                EXPECT_TRUE(nlohmann::json::parse(line).contains("findings")) << line;
            EXPECT_EQ(lines, panels);
            // The table goes to standard error instead.
            EXPECT_NE(result.err.find("PANEL "), std::string::npos) << result.err;
            break;
        }
        case Shape::junit: {
            // The reader throws at the first fault in the XML, so getting past this line shows
            // that the report parses.
            const XmlElement root = XmlReader(result.out).document();
            EXPECT_EQ(root.name, "testsuites");
            // An ASSERT, as the next line takes the first suite without looking.
            ASSERT_EQ(root.named("testsuite").size(), 1u);
            EXPECT_EQ(root.named("testsuite")[0]->named("testcase").size(), panels);
            EXPECT_NE(result.err.find("PANEL "), std::string::npos) << result.err;
            break;
        }
        case Shape::usage:
            EXPECT_TRUE(result.out.starts_with("usage: vantrel check")) << result.out;
            break;
        case Shape::version:
            EXPECT_TRUE(result.out.starts_with("vantrel ")) << result.out;
            // Exactly one line, ended by a line feed, so a script can take the output whole.
            EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1);
            break;
        case Shape::none:
            EXPECT_EQ(result.out, "");
            break;
    }
}

// Status 0 is a pass, 1 a finding at or above the failing level, 2 a refused command line and 3 an
// output that could not be written. The last one wins over findings: the broken panel with its
// report on a full disk gives 3, not 1.
INSTANTIATE_TEST_SUITE_P(
    Statuses, CheckPipelineCases,
    testing::Values(
        PipelineCase{"fail_on_warning", {"--fail-on", "warning", "{warns}"}, 1, Shape::table},
        PipelineCase{
            "fail_on_warning_passes_info", {"--fail-on", "warning", "{informs}"}, 0, Shape::table},
        PipelineCase{"fail_on_info", {"--fail-on=info", "{informs}"}, 1, Shape::table},
        PipelineCase{"fail_on_error_given", {"--fail-on", "error", "{warns}"}, 0, Shape::table},
        PipelineCase{"fail_on_unknown",
                     {"--fail-on", "fatal", "{clean}"},
                     2,
                     Shape::none,
                     "--fail-on needs error, warning or info"},
        PipelineCase{"fail_on_twice",
                     {"--fail-on", "info", "--fail-on", "info", "{clean}"},
                     2,
                     Shape::none,
                     "more than once"},
        PipelineCase{
            "json_to_output", {"--json", "-", "{clean}", "{broken}"}, 1, Shape::json_lines},
        PipelineCase{
            "junit_to_output", {"--junit", "-", "{clean}", "{warns}", "{broken}"}, 1, Shape::junit},
        PipelineCase{"both_to_output",
                     {"--json", "-", "--junit", "-", "{clean}"},
                     2,
                     Shape::none,
                     "only one of --json and --junit"},
        PipelineCase{"junit_in_missing_folder",
                     {"--junit", "/nonexistent/r.xml", "{clean}"},
                     2,
                     Shape::none,
                     "--junit: cannot write /nonexistent/r.xml"},
        PipelineCase{"table_to_full_disk",
                     {"{clean}"},
                     3,
                     Shape::none,
                     "cannot write standard output",
                     true},
        PipelineCase{"json_to_full_disk",
                     {"--json", "/dev/full", "{clean}"},
                     3,
                     Shape::table,
                     "--json: cannot write /dev/full"},
        PipelineCase{"junit_to_full_disk",
                     {"--junit", "/dev/full", "{broken}"},
                     3,
                     Shape::table,
                     "--junit: cannot write /dev/full"},
        PipelineCase{"junit_to_full_output",
                     {"--junit", "-", "{clean}"},
                     3,
                     Shape::none,
                     "--junit: cannot write standard output",
                     true},
        PipelineCase{
            "help_to_full_disk", {"--help"}, 3, Shape::none, "cannot write standard output", true},
        PipelineCase{"version", {"--version"}, 0, Shape::version}),
    [](const testing::TestParamInfo<PipelineCase>& info) { return std::string(info.param.label); });

// Panel names are any bytes: markup, quotes, control characters, bytes that are no UTF-8 and
// the end of a CDATA section all reach the report, and it must still parse, each name kept where
// XML can hold it and its other characters replaced.
TEST_F(CheckPipeline, WritesAJUnitReportThatParsesWhateverThePanelsAreNamed) {
    // Holds no slash and no null byte, the two that a file name cannot have, so the folder can
    // really be made.
    const std::string hostile = "<a href=\"x\" b='y'>&amp;]]>\x01\x1b\x7f\xff\xc0\x80\t\r\n";
    // The two control characters and the three bytes that are no UTF-8 become U+FFFD (EF BF BD),
    // one for one, while 0x7F and the white space at the end stay.
    const std::string kept =
        "<a href=\"x\" b='y'>&amp;]]>\xEF\xBF\xBD\xEF\xBF\xBD\x7f"
        "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\t\r\n";
    // JSON can escape control characters, so 0x01 and 0x1B survive here and only the last three
    // bytes are replaced.
    const std::string utf8_kept =
        "<a href=\"x\" b='y'>&amp;]]>\x01\x1b\x7f\xEF\xBF\xBD"
        "\xEF\xBF\xBD\xEF\xBF\xBD\t\r\n";
    const fs::path named = m_folder / ("clean " + hostile);
    make_clean_root(named);
    // Never made, so this panel cannot be read, and its name still has to get through to the
    // report.
    const fs::path missing = m_folder / ("missing " + hostile);
    const fs::path report = m_folder / "report.xml";
    const fs::path json = m_folder / "report.jsonl";

    // Lowering the failing level to warning makes the different own shortcut count as a failure
    // while the info still does not.
    const auto result = check({"--junit", report.string(), "--json", json.string(), "--fail-on",
                               "warning", named.string(), missing.string(), panel("warns").string(),
                               panel("informs").string()});

    EXPECT_EQ(result.status, 1) << result.err;
    const XmlElement root = XmlReader(read_host_file(report)).document();
    ASSERT_EQ(root.named("testsuite").size(), 1u);
    // Refers into the parsed tree, as do the pointers taken from it below, so the root must stay
    // alive to the end of the test.
    const XmlElement& suite = *root.named("testsuite")[0];
    EXPECT_EQ(suite.attributes.at("tests"), "4");
    // The missing panel and the one with a warning.
    EXPECT_EQ(suite.attributes.at("failures"), "2");
    const auto cases = suite.named("testcase");
    ASSERT_EQ(cases.size(), 4u);

    const std::string clean_name = (m_folder / "clean ").string() + kept;
    // The reader turns raw tabs and line ends in an attribute into spaces, so this equality holds
    // only if the report wrote them as references.
    EXPECT_EQ(cases[0]->attributes.at("name"), clean_name);
    // A panel with no findings gets a bare test case, without even an empty output element.
    EXPECT_TRUE(cases[0]->children.empty());
    // JSON holds UTF-8 alone, so there too what is not UTF-8 is replaced.
    const auto lines = json_lines(json);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["panel"], (m_folder / "clean ").string() + utf8_kept);

    EXPECT_EQ(cases[1]->attributes.at("name"), (m_folder / "missing ").string() + kept);
    ASSERT_EQ(cases[1]->named("failure").size(), 1u);
    EXPECT_EQ(cases[1]->named("failure")[0]->attributes.at("type"), "unreadable");
    // The output element repeats each finding with its level before its code, which the failure's
    // type does not carry.
    EXPECT_NE(cases[1]->named("system-out")[0]->text.find("error unreadable"), std::string::npos);

    ASSERT_EQ(cases[2]->named("failure").size(), 1u);
    EXPECT_EQ(cases[2]->named("failure")[0]->attributes.at("type"), "own_shortcut_different");

    // An info is below the level that fails: it is in the case's output, and fails nothing.
    EXPECT_TRUE(cases[3]->named("failure").empty());
    ASSERT_EQ(cases[3]->named("system-out").size(), 1u);
    EXPECT_NE(cases[3]->named("system-out")[0]->text.find("info own_shortcut_missing"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(temporary_folder()));
}

}  // namespace
