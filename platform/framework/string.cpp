/*
 * A string of UTF-16 units held in m_text behind an interface that counts in int. Pointer
 * arguments become views through view_of, so a null pointer reads as empty text. Slicing,
 * inserting and deleting clamp their positions and counts to the text, while GetAt and SetAt abort
 * on a bad index. Text written through GetBuffer's pointer needs a ReleaseBuffer afterwards, which
 * brings the stored length back in line with it.
 */
#include <afxstr.h>

#include "platform/text/case_fold.h"
#include "platform/text/format.h"
#include "platform/text/wide_string.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace text = platform::text;

namespace {

// The framework formats into a fixed buffer of this many characters.
constexpr std::size_t format_limit = 1024;

std::u16string_view view_of(LPCTSTR text) {
    return text == nullptr ? u"" : text;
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

int index_or_none(std::size_t found) {
    return found == std::u16string::npos ? -1 : static_cast<int>(found);
}

}  // namespace

CString::CString(LPCTSTR text) : m_text(view_of(text)) {}

// Takes length units without looking for a terminator, so text must hold that many; a zero among
// them is kept.
CString::CString(LPCTSTR text, int length)
    : m_text(text == nullptr ? u"" : std::u16string_view(text, clamped(length, SIZE_MAX))) {}

CString::CString(TCHAR unit, int repeat) : m_text(clamped(repeat, SIZE_MAX), unit) {}

CString& CString::operator=(LPCTSTR text) {
    m_text = view_of(text);
    return *this;
}

int CString::GetLength() const {
    return static_cast<int>(m_text.size());
}

BOOL CString::IsEmpty() const {
    return m_text.empty();
}

void CString::Empty() {
    m_text.clear();
}

TCHAR CString::GetAt(int index) const {
    // The terminating zero may be read: in "abc" index 3 passes and 4 aborts.
    check_index(index, m_text.size() + 1);
    return m_text[index];
}

TCHAR CString::operator[](int index) const {
    return GetAt(index);
}

void CString::SetAt(int index, TCHAR unit) {
    // Writing over the terminator is refused, so the range ends one lower than in GetAt.
    check_index(index, m_text.size());
    m_text[index] = unit;
}

CString& CString::operator+=(const CString& text) {
    m_text += text.m_text;
    return *this;
}

CString& CString::operator+=(LPCTSTR text) {
    m_text += view_of(text);
    return *this;
}

CString& CString::operator+=(TCHAR unit) {
    m_text += unit;
    return *this;
}

int CString::Compare(LPCTSTR text) const {
    const int order = std::u16string_view(m_text).compare(view_of(text));
    return (order > 0) - (order < 0);
}

int CString::CompareNoCase(LPCTSTR text) const {
    return text::compare_no_case(m_text, view_of(text));
}

int CString::Find(TCHAR unit, int start) const {
    // A negative start is turned away before it becomes a huge unsigned position. A start past the
    // end finds nothing.
    return start < 0 ? -1 : index_or_none(m_text.find(unit, start));
}

int CString::Find(LPCTSTR part, int start) const {
    return start < 0 ? -1 : index_or_none(m_text.find(view_of(part), start));
}

int CString::ReverseFind(TCHAR unit) const {
    return index_or_none(m_text.rfind(unit));
}

CString CString::Left(int count) const {
    return Mid(0, count);
}

CString CString::Right(int count) const {
    // Cutting the count first keeps the start from going below 0: Right(9) of "abc" keeps 3 and
    // starts at 0.
    const std::size_t kept = clamped(count, m_text.size());
    return Mid(static_cast<int>(m_text.size() - kept));
}

CString CString::Mid(int first) const {
    // The full length is at least what follows first, and the other Mid trims it to that.
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const {
    // A start beyond the text would make substr throw. Mid(2, 10) of "abcd" starts at 2 with 2
    // units left and gives "cd".
    const std::size_t from = clamped(first, m_text.size());
    CString part;
    part.m_text = m_text.substr(from, clamped(count, m_text.size() - from));
    return part;
}

CString& CString::MakeLower() {
    text::make_lower(m_text);
    return *this;
}

CString& CString::MakeUpper() {
    text::make_upper(m_text);
    return *this;
}

CString& CString::TrimLeft() {
    m_text.erase(m_text.begin(), std::find_if_not(m_text.begin(), m_text.end(), text::is_blank));
    return *this;
}

CString& CString::TrimRight() {
    // base() of the reverse iterator is the place just after the last unit that is not blank. When
    // all are blank it is begin(), and the whole text goes.
    m_text.erase(std::find_if_not(m_text.rbegin(), m_text.rend(), text::is_blank).base(),
                 m_text.end());
    return *this;
}

int CString::Replace(LPCTSTR from, LPCTSTR to) {
    return text::replace_all(m_text, view_of(from), view_of(to));
}

int CString::Replace(TCHAR from, TCHAR to) {
    return text::replace_all(m_text, std::u16string_view(&from, 1), std::u16string_view(&to, 1));
}

int CString::Insert(int index, TCHAR unit) {
    return Insert(index, CString(unit, 1));
}

int CString::Insert(int index, LPCTSTR text) {
    // A negative index inserts at the front, one past the end appends.
    m_text.insert(clamped(index, m_text.size()), view_of(text));
    return GetLength();
}

int CString::Delete(int index, int count) {
    const std::size_t from = clamped(index, m_text.size());
    m_text.erase(from, clamped(count, m_text.size() - from));
    return GetLength();
}

LPTSTR CString::GetBuffer(int min_length) {
    // The buffer only grows here. Added units are zeros, so ReleaseBuffer still finds the end when
    // less is written than was asked for.
    if (min_length > GetLength()) m_text.resize(min_length);
    return m_text.data();
}

LPTSTR CString::GetBufferSetLength(int length) {
    // Unlike GetBuffer, this also shortens the text.
    m_text.resize(clamped(length, SIZE_MAX));
    return m_text.data();
}

void CString::ReleaseBuffer(int new_length) {
    // With a negative length the text ends at its first zero, where the view of c_str() stops. A
    // given length can shorten the text but never lengthen it.
    m_text.resize(new_length < 0 ? std::u16string_view(m_text.c_str()).size()
                                 : clamped(new_length, m_text.size()));
}

void CString::Format(LPCTSTR format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(LPCTSTR format, va_list args) {
    m_text = text::format(view_of(format), args);
    // A longer result is cut, not refused.
    if (m_text.size() > format_limit) m_text.resize(format_limit);
}

bool operator==(const CString& left, const CString& right) {
    return left.m_text == right.m_text;
}

bool operator==(const CString& left, LPCTSTR right) {
    return left.m_text == view_of(right);
}

// Units compare by their numeric value, so "Z" comes before "a".
std::strong_ordering operator<=>(const CString& left, const CString& right) {
    return left.m_text <=> right.m_text;
}

std::strong_ordering operator<=>(const CString& left, LPCTSTR right) {
    return std::u16string_view(left.m_text) <=> view_of(right);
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
