#include <afxstr.h>

#include "platform/framework/utf16_units.h"
#include "platform/text/case_fold.h"
#include "platform/text/format.h"
#include "platform/text/wide_string.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <span>
#include <string>
#include <string_view>

namespace text = platform::text;
using platform::framework::as_units;
using platform::framework::as_utf16;
using platform::framework::Units;
using platform::framework::UnitString;

namespace {

// The framework formats into a fixed buffer of this many characters.
constexpr std::size_t format_limit = 1024;

// What a string's units are preceded by: how many strings share them, how many there are, and
// how many fit (the terminator after them not counted). A buffer lent out by GetBuffer belongs
// to its string alone: a copy made meanwhile takes units of its own.
struct Buffer {
    std::atomic<int> owners;
    int length;
    int capacity;
    bool lent;
};

// Every empty string shares these units, which are never written.
constexpr TCHAR nil_units[1] = {};

LPTSTR nil() {
    return const_cast<LPTSTR>(nil_units);
}

bool is_nil(LPCTSTR units) {
    return units == nil_units;
}

Buffer* buffer_of(LPTSTR units) {
    return reinterpret_cast<Buffer*>(units) - 1;
}

int length_of(LPCTSTR units) {
    return is_nil(units) ? 0 : buffer_of(const_cast<LPTSTR>(units))->length;
}

Units view_of(LPCTSTR text) {
    return text == nullptr ? Units() : Units(text);
}

Units units_of(LPCTSTR units) {
    return Units(units, length_of(units));
}

void set_length(LPTSTR units, int length) {
    buffer_of(units)->length = length;
    units[length] = u'\0';
}

// The header and the units live in one block, which the string's pointer owns through the last
// of the strings that share it.
LPTSTR allocate(int capacity) {
    void* block = ::operator new(sizeof(Buffer) + (capacity + 1) * sizeof(TCHAR));
    Buffer* buffer = new (block) Buffer{1, 0, capacity, false};
    LPTSTR units = reinterpret_cast<LPTSTR>(buffer + 1);
    units[0] = u'\0';
    return units;
}

void release(LPTSTR units) {
    if (is_nil(units)) return;
    Buffer* buffer = buffer_of(units);
    if (buffer->owners.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    buffer->~Buffer();
    ::operator delete(buffer);
}

// Units holding the text, with room for at least capacity of them.
LPTSTR make(Units text, std::size_t capacity) {
    if (text.empty() && capacity == 0) return nil();
    LPTSTR units = allocate(static_cast<int>(std::max(capacity, text.size())));
    std::copy(text.begin(), text.end(), units);
    set_length(units, static_cast<int>(text.size()));
    return units;
}

LPTSTR make(Units text) {
    return make(text, text.size());
}

// Another owner of the units, or units of its own where they are lent out.
LPTSTR share(LPTSTR units) {
    if (is_nil(units)) return units;
    Buffer* buffer = buffer_of(units);
    if (buffer->lent) return make(units_of(units));
    buffer->owners.fetch_add(1, std::memory_order_relaxed);
    return units;
}

// The string's units take the text; the text may be part of them.
void assign(LPTSTR& units, Units text) {
    LPTSTR fresh = make(text);
    release(units);
    units = fresh;
}

// The string keeps a part of its units; a string kept whole keeps sharing them.
void keep_part(LPTSTR& units, Units part) {
    if (part.size() != units_of(units).size()) assign(units, part);
}

// The string's own units, with room for capacity of them: shared ones are copied first.
LPTSTR writable(LPTSTR& units, int capacity) {
    const Buffer* buffer = is_nil(units) ? nullptr : buffer_of(units);
    if (buffer == nullptr || buffer->owners.load(std::memory_order_acquire) != 1 ||
        buffer->capacity < capacity) {
        LPTSTR fresh = make(units_of(units), static_cast<std::size_t>(std::max(capacity, 0)));
        if (is_nil(fresh)) fresh = allocate(0);
        release(units);
        units = fresh;
    }
    return units;
}

// Appends the tail, which may be part of the string's own units. Room grows by doubling, so a
// string built a piece at a time is copied a bounded number of times.
void append(LPTSTR& units, Units tail) {
    if (tail.empty()) return;
    const int length = length_of(units);
    const int total = length + static_cast<int>(tail.size());
    const Buffer* buffer = is_nil(units) ? nullptr : buffer_of(units);
    if (buffer != nullptr && buffer->owners.load(std::memory_order_acquire) == 1 &&
        buffer->capacity >= total) {
        std::copy(tail.begin(), tail.end(), units + length);
        set_length(units, total);
        return;
    }
    LPTSTR fresh = make(units_of(units), std::max(total, 2 * length));
    std::copy(tail.begin(), tail.end(), fresh + length);
    set_length(fresh, total);
    release(units);
    units = fresh;
}

// The sign is tested before the cast, since -1 as a size_t would be the largest count and come out
// as limit, not 0.
std::size_t clamped(int value, std::size_t limit) {
    return value < 0 ? 0 : std::min(static_cast<std::size_t>(value), limit);
}

// Valid indexes are 0 up to, not including, end.
void check_index(int index, std::size_t end) {
    if (index < 0 || static_cast<std::size_t>(index) >= end) {
        std::fprintf(stderr, "vantrel: CString index %d outside 0..%zu\n", index, end);
        std::abort();
    }
}

int replace_all(LPTSTR& units, Units from, Units to) {
    std::u16string replaced(as_utf16(units_of(units)));
    const int count = text::replace_all(replaced, as_utf16(from), as_utf16(to));
    if (count > 0) assign(units, as_units(replaced));
    return count;
}

int index_or_none(std::size_t found) {
    return found == Units::npos ? -1 : static_cast<int>(found);
}

}  // namespace

CString::CString() : m_pchData(nil()) {}

CString::CString(const CString& stringSrc) : m_pchData(share(stringSrc.m_pchData)) {}

CString::CString(LPCTSTR text) : m_pchData(make(view_of(text))) {}

CString::CString(LPCTSTR text, int length)
    : m_pchData(make(text == nullptr ? Units() : Units(text, clamped(length, SIZE_MAX)))) {}

CString::CString(TCHAR unit, int repeat)
    : m_pchData(make(UnitString(clamped(repeat, SIZE_MAX), unit))) {}

CString::~CString() {
    release(m_pchData);
}

CString& CString::operator=(const CString& stringSrc) {
    LPTSTR shared = share(stringSrc.m_pchData);
    release(m_pchData);
    m_pchData = shared;
    return *this;
}

CString& CString::operator=(LPCTSTR text) {
    assign(m_pchData, view_of(text));
    return *this;
}

int CString::GetLength() const {
    return length_of(m_pchData);
}

BOOL CString::IsEmpty() const {
    return GetLength() == 0;
}

void CString::Empty() {
    release(m_pchData);
    m_pchData = nil();
}

TCHAR CString::GetAt(int index) const {
    check_index(index, GetLength() + 1);
    return m_pchData[index];
}

TCHAR CString::operator[](int index) const {
    return GetAt(index);
}

void CString::SetAt(int index, TCHAR unit) {
    check_index(index, GetLength());
    writable(m_pchData, GetLength())[index] = unit;
}

CString& CString::operator+=(const CString& text) {
    append(m_pchData, units_of(text.m_pchData));
    return *this;
}

CString& CString::operator+=(LPCTSTR text) {
    append(m_pchData, view_of(text));
    return *this;
}

CString& CString::operator+=(TCHAR unit) {
    append(m_pchData, Units(&unit, 1));
    return *this;
}

int CString::Compare(LPCTSTR text) const {
    const int order = units_of(m_pchData).compare(view_of(text));
    return (order > 0) - (order < 0);
}

int CString::CompareNoCase(LPCTSTR text) const {
    return text::compare_no_case(as_utf16(units_of(m_pchData)), as_utf16(view_of(text)));
}

int CString::Find(TCHAR unit, int start) const {
    return start < 0 ? -1 : index_or_none(units_of(m_pchData).find(unit, start));
}

int CString::Find(LPCTSTR part, int start) const {
    return start < 0 ? -1 : index_or_none(units_of(m_pchData).find(view_of(part), start));
}

int CString::ReverseFind(TCHAR unit) const {
    return index_or_none(units_of(m_pchData).rfind(unit));
}

CString CString::Left(int count) const {
    return Mid(0, count);
}

CString CString::Right(int count) const {
    const std::size_t kept = clamped(count, GetLength());
    return Mid(static_cast<int>(GetLength() - kept));
}

CString CString::Mid(int first) const {
    // The full length is at least what follows first, and the other Mid trims it to that.
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const {
    const std::size_t from = clamped(first, GetLength());
    return CString(m_pchData + from, static_cast<int>(clamped(count, GetLength() - from)));
}

CString& CString::MakeLower() {
    if (!IsEmpty())
        text::make_lower(as_utf16(std::span(writable(m_pchData, GetLength()), GetLength())));
    return *this;
}

CString& CString::MakeUpper() {
    if (!IsEmpty())
        text::make_upper(as_utf16(std::span(writable(m_pchData, GetLength()), GetLength())));
    return *this;
}

CString& CString::TrimLeft() {
    const Units units = units_of(m_pchData);
    keep_part(m_pchData,
              Units(std::find_if_not(units.begin(), units.end(), text::is_blank), units.end()));
    return *this;
}

CString& CString::TrimRight() {
    const Units units = units_of(m_pchData);
    keep_part(m_pchData,
              Units(units.begin(),
                    std::find_if_not(units.rbegin(), units.rend(), text::is_blank).base()));
    return *this;
}

int CString::Replace(LPCTSTR from, LPCTSTR to) {
    return replace_all(m_pchData, view_of(from), view_of(to));
}

int CString::Replace(TCHAR from, TCHAR to) {
    return replace_all(m_pchData, Units(&from, 1), Units(&to, 1));
}

int CString::Insert(int index, TCHAR unit) {
    return Insert(index, CString(unit, 1));
}

int CString::Insert(int index, LPCTSTR text) {
    UnitString inserted(units_of(m_pchData));
    inserted.insert(clamped(index, inserted.size()), view_of(text));
    assign(m_pchData, inserted);
    return GetLength();
}

int CString::Delete(int index, int count) {
    UnitString kept(units_of(m_pchData));
    const std::size_t from = clamped(index, kept.size());
    kept.erase(from, clamped(count, kept.size() - from));
    assign(m_pchData, kept);
    return GetLength();
}

LPTSTR CString::GetBuffer(int min_length) {
    LPTSTR units = writable(m_pchData, std::max(min_length, GetLength()));
    buffer_of(units)->lent = true;
    return units;
}

// Units past the old length start as terminators, as if the text had been cut there.
LPTSTR CString::GetBufferSetLength(int length) {
    const int old_length = GetLength();
    const int kept = std::max(length, 0);
    LPTSTR units = GetBuffer(kept);
    if (kept > old_length) std::fill(units + old_length, units + kept, u'\0');
    set_length(units, kept);
    return units;
}

// The length is at the first terminator within the buffer's room, or the one given, kept within
// the room.
void CString::ReleaseBuffer(int new_length) {
    if (is_nil(m_pchData)) return;
    LPTSTR units = writable(m_pchData, GetLength());
    Buffer* buffer = buffer_of(units);
    const std::size_t room = buffer->capacity;
    const std::size_t length =
        new_length < 0 ? Units(units, room).find(u'\0') : clamped(new_length, room);
    set_length(units, static_cast<int>(std::min(length, room)));
    buffer->lent = false;
}

void CString::Format(LPCTSTR format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(LPCTSTR format, va_list args) {
    const std::u16string formatted = text::format(as_utf16(view_of(format)), args);
    assign(m_pchData, as_units(formatted).substr(0, format_limit));
}

CString operator+(const CString& left, const CString& right) {
    return CString(left) += right;
}

CString operator+(const CString& left, LPCTSTR right) {
    return CString(left) += right;
}

CString operator+(LPCTSTR left, const CString& right) {
    return CString(left) += right;
}

CString operator+(const CString& left, TCHAR right) {
    return CString(left) += right;
}

CString operator+(TCHAR left, const CString& right) {
    return CString(left, 1) += right;
}
