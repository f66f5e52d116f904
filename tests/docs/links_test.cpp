// The README and the pages of docs/ link to one another: every relative link must lead to a file
// of the repository, and one into a page's heading to a heading that page has, so that a page
// moved or a heading renamed cannot leave a reader at nothing.
#include "support/host_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::HostPanel;
using testing_support::read_host_file;

bool is_fence(const std::string& line) {
    const std::size_t start = line.find_first_not_of(' ');
    return start != std::string::npos &&
           (line.compare(start, 3, "```") == 0 || line.compare(start, 3, "~~~") == 0);
}

// The page's lines outside fenced code blocks, by their line number; a code span's text is
// blanked, since neither a link nor a heading is read inside code.
std::map<int, std::string> prose_lines(const std::string& page) {
    std::map<int, std::string> lines;
    std::istringstream in(page);
    std::string line;
    bool in_fence = false;
    for (int number = 1; std::getline(in, line); ++number) {
        if (is_fence(line)) {
            in_fence = !in_fence;
            continue;
        }
        if (in_fence) continue;
        for (std::size_t open = line.find('`'); open != std::string::npos;) {
            const std::size_t run = line.find_first_not_of('`', open) - open;
            const std::size_t close = line.find(std::string(run, '`'), open + run);
            if (close == std::string::npos) break;
            std::fill(line.begin() + open, line.begin() + close + run, ' ');
            open = line.find('`', close + run);
        }
        lines[number] = line;
    }
    return lines;
}

// The anchors a page's headings get, as the repository's host makes them: lower case, nothing
// but letters, digits, '-' and '_' kept, spaces turned into '-', a repeated one numbered.
std::set<std::string> anchors_of(const std::string& page) {
    std::set<std::string> anchors;
    std::map<std::string, int> seen;
    std::istringstream in(page);
    std::string line;
    bool in_fence = false;
    while (std::getline(in, line)) {
        if (is_fence(line)) in_fence = !in_fence;
        const std::size_t level = line.find_first_not_of('#');
        if (in_fence || level == 0 || level > 6 || level == std::string::npos || line[level] != ' ')
            continue;
        std::string anchor;
        for (const char c : line.substr(level + 1)) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte >= 0x80 || std::isalnum(byte) || c == '-' || c == '_')
                anchor += static_cast<char>(std::tolower(byte));
            else if (c == ' ')
                anchor += '-';
        }
        const int repeat = seen[anchor]++;
        anchors.insert(repeat == 0 ? anchor : anchor + "-" + std::to_string(repeat));
    }
    return anchors;
}

struct Link {
    int line;
    std::string target;
};

std::vector<Link> links_of(const std::string& page) {
    std::vector<Link> links;
    for (const auto& [number, line] : prose_lines(page)) {
        for (std::size_t at = line.find("]("); at != std::string::npos;
             at = line.find("](", at + 2)) {
            const std::size_t end = line.find_first_of(" )", at + 2);
            if (end == std::string::npos) continue;
            links.push_back({number, line.substr(at + 2, end - at - 2)});
        }
    }
    return links;
}

// The links of the page that lead nowhere, each as "LINE: TARGET: why"; links to other sites
// are not followed.
std::vector<std::string> broken_links(const fs::path& page, const fs::path& repository) {
    std::vector<std::string> broken;
    const fs::path top = fs::weakly_canonical(repository);
    for (const Link& link : links_of(read_host_file(page))) {
        if (link.target.find("://") != std::string::npos || link.target.starts_with("mailto:"))
            continue;
        const std::size_t hash = link.target.find('#');
        const std::string path = link.target.substr(0, hash);
        const fs::path file = fs::weakly_canonical(path.empty() ? page : page.parent_path() / path);
        const auto report = [&](const std::string& why) {
            broken.push_back(std::to_string(link.line) + ": " + link.target + ": " + why);
        };
        const auto [outside, ignored] =
            std::mismatch(top.begin(), top.end(), file.begin(), file.end());
        if (outside != top.end())
            report("leads out of the repository");
        else if (!fs::exists(file))
            report("no such file");
        else if (hash != std::string::npos && file.extension() != ".md")
            report("an anchor into a file that is no page");
        else if (hash != std::string::npos &&
                 !anchors_of(read_host_file(file)).contains(link.target.substr(hash + 1)))
            report("no such heading");
    }
    return broken;
}

// The README and every page of docs/.
std::vector<std::string> repository_pages() {
    std::vector<std::string> pages{"README.md"};
    for (const auto& entry : fs::directory_iterator(VANTREL_SOURCE_DIR "/docs")) {
        if (entry.path().extension() == ".md")
            pages.push_back("docs/" + entry.path().filename().string());
    }
    std::sort(pages.begin(), pages.end());
    return pages;
}

class RepositoryPageTest : public testing::TestWithParam<std::string> {};

TEST_P(RepositoryPageTest, EveryRelativeLinkResolves) {
    const fs::path page = fs::path(VANTREL_SOURCE_DIR) / GetParam();
    EXPECT_EQ(broken_links(page, VANTREL_SOURCE_DIR), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Pages, RepositoryPageTest, testing::ValuesIn(repository_pages()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name;
                             for (const char c : info.param)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// A page nobody links to is a page nobody finds: the README leads to each of them.
TEST(ReadmeTest, LinksEveryPageOfDocs) {
    std::set<std::string> linked;
    for (const Link& link : links_of(read_host_file(VANTREL_SOURCE_DIR "/README.md")))
        linked.insert(link.target.substr(0, link.target.find('#')));
    for (const std::string& page : repository_pages()) {
        if (page == "README.md") continue;
        EXPECT_TRUE(linked.contains(page)) << page;
    }
}

// A page and what the checker must find broken in it, beside docs/other.md and docs/picture.png
// of a small repository whose folder holds one file more, outside it.
struct LinkCase {
    const char* name;
    std::string page;
    std::vector<std::string> broken;
};

void PrintTo(const LinkCase& link_case, std::ostream* out) {
    *out << link_case.name;
}

class LinkCheckTest : public testing::TestWithParam<LinkCase> {};

TEST_P(LinkCheckTest, FindsTheLinksThatLeadNowhere) {
    HostPanel folder;
    const fs::path repository = folder.root();
    folder.add_file("docs/other.md",
                    "# A heading: with `code`, and more\n\n## Twice\n\n## Twice\n");
    folder.add_file("docs/picture.png", "png");
    folder.add_file("docs/page.md", GetParam().page);
    EXPECT_EQ(broken_links(repository / "docs/page.md", repository), GetParam().broken);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkCheckTest,
    testing::Values(
        LinkCase{"PageAndPicture", "[a](other.md) and ![p](picture.png)\n", {}},
        LinkCase{"MissingPage", "[a](missing.md)\n", {"1: missing.md: no such file"}},
        LinkCase{"MissingPicture", "\n![p](gone.png)\n", {"2: gone.png: no such file"}},
        LinkCase{"FromAbove", "[a](../docs/other.md#twice)\n", {}},
        LinkCase{"OutOfTheRepository",
                 "[a](../../panel.toml)\n",
                 {"1: ../../panel.toml: leads out of the repository"}},
        LinkCase{
            "HeadingWithPunctuationAndCode", "[a](other.md#a-heading-with-code-and-more)\n", {}},
        LinkCase{"HeadingMissing",
                 "[a](other.md#a-heading)\n",
                 {"1: other.md#a-heading: no such heading"}},
        LinkCase{"RepeatedHeading",
                 "[a](other.md#twice-1) [b](other.md#twice-2)\n",
                 {"1: other.md#twice-2: no such heading"}},
        LinkCase{"OwnHeadings",
                 "# Here\n\n## 바탕 화면\n\n[a](#here) [b](#바탕-화면) [c](#there)\n",
                 {"5: #there: no such heading"}},
        LinkCase{"AnchorIntoAPicture",
                 "[a](picture.png#top)\n",
                 {"1: picture.png#top: an anchor into a file that is no page"}},
        LinkCase{"WithATitle", "[a](other.md \"the other page\")\n", {}},
        LinkCase{
            "CodeIsNoLink", "```\n[a](missing.md)\n```\n`[b](missing.md)` ``[c](x.md)``\n", {}},
        LinkCase{
            "CodeIsNoHeading", "```\n# Fake\n```\n[a](#fake)\n", {"4: #fake: no such heading"}},
        LinkCase{"OtherSites", "[a](https://example.org/missing.md) [b](mailto:a@b)\n", {}}),
    [](const testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

}  // namespace
