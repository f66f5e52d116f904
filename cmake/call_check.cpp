// Checks that a platform library calls only the libraries it declares, which a link of the
// library cannot tell: a static library's link takes every library below it, declared or not.
//
//   call_check symbols NM ARCHIVE OUT
//       writes the global symbols of ARCHIVE, as nm lists them, to OUT: one line a symbol,
//       "<U|D|W> <member> <name>" for one used, defined, or defined weakly (a copy that any
//       object may hold, as of an inline function).
//   call_check calls FOLDER STAMP LIBRARY [ALLOWED...] -- [OTHER...]
//       reads FOLDER/NAME.symbols of each library named; fails, naming each call and the object
//       that makes it, when LIBRARY uses a symbol that neither it nor an allowed library defines
//       and an other library defines (weak copies aside); else writes STAMP.
#include <cxxabi.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

struct Symbol {
    char kind;  // U, D or W
    std::string member;
    std::string name;
};

std::string demangled(const std::string& name) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status), &std::free);
    return status == 0 && readable ? std::string(readable.get()) : name;
}

// nm -P -A prints "archive[member]: name type [value size]".
bool parse_nm_line(const std::string& line, Symbol& symbol) {
    const std::size_t open = line.find('[');
    const std::size_t close = line.find("]: ", open == std::string::npos ? 0 : open);
    if (open == std::string::npos || close == std::string::npos) return false;
    std::istringstream rest(line.substr(close + 3));
    std::string name;
    std::string type;
    if (!(rest >> name >> type) || type.size() != 1) return false;
    const char code = type[0];
    if (code == 'U') {
        symbol.kind = 'U';
    } else if (code == 'W' || code == 'V' || code == 'u') {
        symbol.kind = 'W';
    } else if (code >= 'A' && code <= 'Z') {
        symbol.kind = 'D';
    } else {
        return false;  // local, or a weak use that nothing needs to satisfy
    }
    symbol.member = line.substr(open + 1, close - open - 1);
    symbol.name = name;
    return true;
}

int write_symbols(const std::string& nm, const std::string& archive, const std::string& out) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) {
        std::perror("call_check: pipe");
        return 1;
    }
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipe_ends[1], STDOUT_FILENO);
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        execlp(nm.c_str(), nm.c_str(), "-P", "-A", archive.c_str(), static_cast<char*>(nullptr));
        std::perror(("call_check: " + nm).c_str());
        _exit(127);
    }
    close(pipe_ends[1]);
    std::string listing;
    char buffer[65536];
    for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
        listing.append(buffer, static_cast<std::size_t>(got));
    close(pipe_ends[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::cerr << "call_check: " << nm << " could not list the symbols of " << archive << "\n";
        return 1;
    }
    std::ostringstream symbols;
    std::istringstream lines(listing);
    Symbol symbol;
    for (std::string line; std::getline(lines, line);)
        if (parse_nm_line(line, symbol))
            symbols << symbol.kind << ' ' << symbol.member << ' ' << symbol.name << '\n';
    std::ofstream file(out, std::ios::trunc);
    file << symbols.str();
    if (!file.flush()) {
        std::cerr << "call_check: cannot write " << out << "\n";
        return 1;
    }
    return 0;
}

bool read_symbols(const std::string& folder, const std::string& library,
                  std::vector<Symbol>& symbols) {
    std::ifstream file(folder + "/" + library + ".symbols");
    if (!file) {
        std::cerr << "call_check: no symbols of " << library << " in " << folder << "\n";
        return false;
    }
    Symbol symbol;
    for (std::string line; std::getline(file, line);) {
        std::istringstream fields(line);
        if (fields >> symbol.kind >> symbol.member >> symbol.name) symbols.push_back(symbol);
    }
    return true;
}

int check_calls(const std::string& folder, const std::string& stamp, const std::string& library,
                const std::vector<std::string>& allowed, const std::vector<std::string>& others) {
    std::unordered_set<std::string> reachable;
    std::vector<Symbol> own;
    if (!read_symbols(folder, library, own)) return 1;
    for (const Symbol& symbol : own)
        if (symbol.kind != 'U') reachable.insert(symbol.name);
    for (const std::string& name : allowed) {
        std::vector<Symbol> symbols;
        if (!read_symbols(folder, name, symbols)) return 1;
        for (const Symbol& symbol : symbols)
            if (symbol.kind != 'U') reachable.insert(symbol.name);
    }
    std::unordered_map<std::string, std::string> elsewhere;  // symbol to its defining library
    for (const std::string& name : others) {
        std::vector<Symbol> symbols;
        if (!read_symbols(folder, name, symbols)) return 1;
        for (const Symbol& symbol : symbols)
            if (symbol.kind == 'D') elsewhere.emplace(symbol.name, name);
    }
    // One line a call, in the order of the objects and the names.
    std::map<std::string, std::set<std::string>> calls;
    for (const Symbol& symbol : own) {
        if (symbol.kind != 'U' || reachable.contains(symbol.name)) continue;
        const auto found = elsewhere.find(symbol.name);
        if (found == elsewhere.end()) continue;
        calls[symbol.member].insert(demangled(symbol.name) + "', of " + found->second);
    }
    if (!calls.empty()) {
        for (const auto& [member, names] : calls)
            for (const std::string& name : names)
                std::cerr << library << "(" << member << "): call to '" << name << ", which "
                          << library << " does not declare\n";
        return 1;
    }
    std::ofstream(stamp, std::ios::trunc) << "";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 4 && args[0] == "symbols") return write_symbols(args[1], args[2], args[3]);
    if (args.size() >= 4 && args[0] == "calls") {
        std::vector<std::string> allowed;
        std::vector<std::string> others;
        bool past = false;
        for (std::size_t index = 4; index < args.size(); ++index) {
            if (args[index] == "--") {
                past = true;
                continue;
            }
            (past ? others : allowed).push_back(args[index]);
        }
        return check_calls(args[1], args[2], args[3], allowed, others);
    }
    std::cerr << "usage: call_check symbols NM ARCHIVE OUT\n"
                 "       call_check calls FOLDER STAMP LIBRARY [ALLOWED...] -- [OTHER...]\n";
    return 2;
}
