// The desktop copy and the shortcut writer on storage whose calls fail one at a time: every
// desktop copy is left whole, old or new, the shortcut written is old or new or its new content
// is kept whole, and nothing half-made stays behind.
#include <afxwin.h>

#include "app/LauncherApp.h"
#include "launch/Shortcut.h"
#include "platform/clock/clock.h"
#include "platform/panel/panel.h"
#include "platform/storage/fault_plan.h"
#include "platform/storage/host/host_storage.h"
#include "platform/storage/memory/memory_storage.h"
#include "platform/text/utf.h"
#include "platform/storage/storage_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using platform::storage::Error;
using platform::storage::FaultPlan;
using platform::storage::Storage;
using platform::storage::StoreCall;

struct Backend {
    const char* name;
    std::function<std::unique_ptr<Storage>(const testing_support::TemporaryFolder&)> make;
};

const Backend backends[] = {
    {"memory",
     [](const testing_support::TemporaryFolder&) {
         return std::make_unique<platform::storage::MemoryStorage>();
     }},
    {"host",
     [](const testing_support::TemporaryFolder& scratch) -> std::unique_ptr<Storage> {
         return storage_support::open_host(scratch.path());
     }},
};

const std::u16string shortcut_folder = u"\\Flash Disk\\SHORTCUT\\";
const std::u16string desktop_folder = u"\\Windows\\Desktop\\";
const std::string own_bytes = "34#\"\\Flash Disk\\Run\\Vantrel.exe\" -DEV\0"s;
const std::string tool_bytes = "31#\"\\Flash Disk\\Run\\Run1\\tool.exe\"\0"s;

// What the shortcut folder holds, and what the desktop held before the copy.
struct Seed {
    std::map<std::u16string, std::string> shortcuts;
    std::map<std::u16string, std::string> desktop;
};

Seed seed() {
    return {{{u"Vantrel.lnk", own_bytes},
             {u"a.lnk", "new a"},
             {u"big.lnk", std::string(300 * 1024, 'n')},
             {u"fresh.lnk", "only in the shortcut folder"},
             {u"tool.lnk", "old tool"}},
            {{u"a.lnk", "old a"}, {u"big.lnk", std::string(200 * 1024, 'o')}, {u"tool.lnk", "x"}}};
}

std::string text_of(Storage& storage, const std::u16string& path) {
    const auto bytes = storage.read_file(path);
    if (!bytes) return "<missing>";
    return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

std::set<std::u16string> names_in(Storage& storage, const std::u16string& folder) {
    std::set<std::u16string> names;
    if (const auto entries = storage.list(folder)) {
        for (const auto& entry : *entries) names.insert(entry.name);
    }
    return names;
}

// Every host name under the folder, temporaries of the storage included.
std::set<std::string> host_names(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
        names.insert(std::filesystem::relative(item.path(), folder).string());
    }
    return names;
}

struct FaultCase {
    Backend backend;
    StoreCall call;
    const char* call_name;
};

class FailingStorageTest : public ::testing::TestWithParam<FaultCase> {};

// A boot's desktop copy, then Create Shortcut onto an existing shortcut, with the n-th call of
// one kind failing, for every n until the two run through without reaching it.
TEST_P(FailingStorageTest, EveryFileIsOldOrNewAndNothingHalfMadeStays) {
    const FaultCase& c = GetParam();
    const Seed before = seed();
    std::size_t runs = 0;
    std::size_t left_in_the_window = 0;
    for (std::size_t n = 1;; ++n) {
        SCOPED_TRACE("failing call " + std::to_string(n));
        const testing_support::TemporaryFolder scratch;
        auto made = c.backend.make(scratch);
        ASSERT_NE(made, nullptr);
        Storage& storage = *made;
        for (const auto& [name, bytes] : before.shortcuts) {
            ASSERT_EQ(storage.add_file(shortcut_folder + name, FILE_ATTRIBUTE_ARCHIVE, bytes),
                      Error::none);
        }
        for (const auto& [name, bytes] : before.desktop) {
            ASSERT_EQ(storage.add_file(desktop_folder + name, FILE_ATTRIBUTE_ARCHIVE, bytes),
                      Error::none);
        }
        ASSERT_EQ(storage.add_file(u"\\Flash Disk\\Run\\Run1\\tool.exe"), Error::none);
        const std::set<std::string> host_before = host_names(scratch.path());

        auto plan = std::make_shared<FaultPlan>();
        plan->fail(c.call, n, n % 2 == 0 ? Error::disk_full : Error::general_failure);
        storage.set_fault_plan(plan);
        platform::Panel panel(platform::default_profile(), std::move(made),
                              platform::clock::Mode::simulated);
        const platform::PanelScope scope(panel);
        theApp.CopyShortcutsToDesktop();
        const BOOL written = WriteShortcutFile(u"\\Flash Disk\\Run\\Run1\\tool.exe", 0);
        panel.storage().set_fault_plan(nullptr);
        ++runs;

        for (const auto& [name, source] : before.shortcuts) {
            const std::string copy = text_of(panel.storage(), desktop_folder + name);
            const auto old = before.desktop.find(name);
            const std::string old_copy = old == before.desktop.end() ? "<missing>" : old->second;
            EXPECT_TRUE(copy == old_copy || copy == source)
                << platform::text::to_utf8(name) << " on the desktop holds " << copy.size()
                << " bytes";
        }
        // The shortcut is old or new; it is absent only where the old one was removed and the
        // new one not moved in, its new content then whole in the one file the writer kept.
        std::set<std::u16string> expected;
        for (const auto& [name, bytes] : before.shortcuts) expected.insert(name);
        const std::set<std::u16string> found = names_in(panel.storage(), shortcut_folder);
        std::vector<std::u16string> kept;
        for (const auto& name : found) {
            if (name.starts_with(u"~vantrel")) kept.push_back(name);
        }
        const std::string tool = text_of(panel.storage(), shortcut_folder + u"tool.lnk");
        if (tool == "<missing>") {
            ++left_in_the_window;
            EXPECT_FALSE(written);
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_EQ(text_of(panel.storage(), shortcut_folder + kept.front()), tool_bytes);
            expected.erase(u"tool.lnk");
            expected.insert(kept.front());
        } else {
            EXPECT_EQ(tool, written ? tool_bytes : before.shortcuts.at(u"tool.lnk"));
        }
        EXPECT_EQ(found, expected);
        if (std::string(c.backend.name) == "host") {
            // The shortcuts that the copy adds to the desktop are all the host may gain.
            std::set<std::string> gained;
            for (const auto& name : host_names(scratch.path())) {
                if (!host_before.contains(name)) gained.insert(name);
            }
            for (const auto& name : gained) {
                EXPECT_TRUE(name == "Windows/Desktop/Vantrel.lnk" ||
                            name == "Windows/Desktop/fresh.lnk" ||
                            (!kept.empty() && name == "Flash Disk/SHORTCUT/" +
                                                          platform::text::to_utf8(kept.front())))
                    << name;
            }
        }
        if (!plan->struck()) {
            // Nothing failed: everything is new, the desktop as the shortcuts were when copied.
            EXPECT_TRUE(written);
            for (const auto& [name, bytes] : before.shortcuts) {
                EXPECT_EQ(text_of(panel.storage(), desktop_folder + name), bytes);
            }
            break;
        }
        ASSERT_LT(n, 500u) << "the operations never ran through";
    }
    RecordProperty("runs", static_cast<int>(runs));
    RecordProperty("left_in_the_window", static_cast<int>(left_in_the_window));
    std::cout << c.backend.name << " " << c.call_name << ": " << runs << " runs, "
              << left_in_the_window << " left the shortcut absent and its new content kept\n";
}

std::vector<FaultCase> fault_cases() {
    const std::pair<StoreCall, const char*> calls[] = {{StoreCall::create, "create"},
                                                       {StoreCall::write, "write"},
                                                       {StoreCall::metadata, "metadata"},
                                                       {StoreCall::close, "close"},
                                                       {StoreCall::rename, "rename"}};
    std::vector<FaultCase> cases;
    for (const Backend& backend : backends) {
        for (const auto& [call, name] : calls) cases.push_back({backend, call, name});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Calls, FailingStorageTest, ::testing::ValuesIn(fault_cases()),
                         [](const auto& info) {
                             return std::string(info.param.backend.name) + "_" +
                                    info.param.call_name;
                         });

}  // namespace
