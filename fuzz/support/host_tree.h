#pragma once

#include "tests/support/temporary_folder.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzing {

// A folder of one fuzzing process, made at start and removed at exit, also when a broken
// property aborts. It lies on a memory file system when the host has one (/dev/shm), where
// building and emptying small trees for every input costs little.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return m_folder.path(); }

private:
    testing_support::TemporaryFolder m_folder;
};

// A panel's root beside a folder it must never reach, in a scratch folder of their own:
// <scratch>/panel/fs and <scratch>/outside.
class PanelSandbox {
public:
    static constexpr std::string_view root_in_scratch = "panel/fs";

    PanelSandbox();

    const std::filesystem::path& scratch() const { return m_scratch.path(); }
    const std::filesystem::path& root() const { return m_root; }
    const std::filesystem::path& outside() const { return m_outside; }

private:
    ScratchFolder m_scratch;
    std::filesystem::path m_root;
    std::filesystem::path m_outside;
};

// A new host file with these bytes; false when it cannot be made.
bool write_file(const std::filesystem::path& file, std::string_view bytes);

// Removes what a folder holds and keeps the folder; links go, what they point at stays.
void empty_folder(const std::filesystem::path& folder);

// One entry of a host tree, as walk_tree meets it.
struct TreeEntry {
    const std::string& path;    // from the top of the tree, '/'-separated
    const struct stat& status;  // the entry's own: a link is not followed
    int folder;                 // the open folder that holds it
    const char* name;
};

// Meets every entry under top, a folder before what it holds, links not followed. The folder
// at skipped (a path from top) is met but not entered.
void walk_tree(const std::filesystem::path& top, const std::function<void(const TreeEntry&)>& visit,
               std::string_view skipped = {});

// The bytes of a regular file that walk_tree met; empty when it cannot be read.
std::string file_bytes(const TreeEntry& entry);

// What a host tree holds, by path from its top: each entry's kind, permissions, modification
// time and extended attributes, a file's bytes and a link's target. The folder at skipped is
// only listed.
using TreeContents = std::map<std::string, std::string>;
TreeContents tree_contents(const std::filesystem::path& top, std::string_view skipped = {});

// A cheap witness that a host tree is as it was: the change time of every entry, which the
// kernel moves on every write, attribute, permission, link and rename of the entry, for a
// folder also when a name in it comes or goes, and which nothing sets back. The folder at
// skipped is left out, and so is what it holds.
class TreeWitness {
public:
    explicit TreeWitness(const std::filesystem::path& top, std::string_view skipped = {});
    bool unchanged() const;

private:
    struct Stamp {
        std::string host_path;
        dev_t device;
        ino_t inode;
        struct timespec changed;
    };
    std::vector<Stamp> m_stamps;
};

// The entries in which two listings of a tree differ, one a line, for a message.
std::string tree_changes(const TreeContents& before, const TreeContents& after);

}  // namespace fuzzing
