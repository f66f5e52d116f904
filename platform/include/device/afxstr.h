#pragma once

// The framework's string: UTF-16 text. Indexes and lengths count UTF-16 units; a NULL LPCTSTR
// argument is the empty string. Copies share one reference-counted buffer until one of them
// changes; a buffer handed out by GetBuffer is its string's own until ReleaseBuffer.
#include <windef.h>

#include <stdarg.h>

class CString {
public:
    CString();
    CString(const CString& stringSrc);
    CString(LPCTSTR text);
    CString(LPCTSTR text, int length);
    CString(TCHAR unit, int repeat);
    ~CString();

    CString& operator=(const CString& stringSrc);
    CString& operator=(LPCTSTR text);

    operator LPCTSTR() const { return m_pchData; }

    int GetLength() const;
    BOOL IsEmpty() const;
    void Empty();
    // An index outside the string is a programming error and aborts; GetAt and operator[] at
    // GetLength() give the terminator.
    TCHAR GetAt(int index) const;
    TCHAR operator[](int index) const;
    void SetAt(int index, TCHAR unit);

    CString& operator+=(const CString& text);
    CString& operator+=(LPCTSTR text);
    CString& operator+=(TCHAR unit);

    // Ordinal, by UTF-16 unit: negative, 0 or positive.
    int Compare(LPCTSTR text) const;
    int CompareNoCase(LPCTSTR text) const;

    // -1 when not found.
    int Find(TCHAR unit, int start = 0) const;
    int Find(LPCTSTR part, int start = 0) const;
    int ReverseFind(TCHAR unit) const;

    // Counts and positions beyond the string are clamped to it.
    CString Left(int count) const;
    CString Right(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;

    CString& MakeLower();
    CString& MakeUpper();
    CString& TrimLeft();
    CString& TrimRight();
    // Case-sensitive, left to right; return how many were replaced.
    int Replace(LPCTSTR from, LPCTSTR to);
    int Replace(TCHAR from, TCHAR to);
    // Return the new length.
    int Insert(int index, TCHAR unit);
    int Insert(int index, LPCTSTR text);
    int Delete(int index, int count = 1);

    // Room for at least min_length characters and a terminator, holding the text; the length is
    // settled by ReleaseBuffer, at the first terminator when new_length is -1.
    LPTSTR GetBuffer(int min_length);
    LPTSTR GetBufferSetLength(int length);
    void ReleaseBuffer(int new_length = -1);

    // The wide printf of the panel; the framework keeps only the first 1024 characters.
    void Format(LPCTSTR format, ...);
    void FormatV(LPCTSTR format, va_list args);

private:
    // The units of a buffer whose count of owners and length sit before them.
    LPTSTR m_pchData;
};

// Ordinal comparisons, as Compare makes them.
inline bool operator==(const CString& left, LPCTSTR right) {
    return left.Compare(right) == 0;
}
inline bool operator==(LPCTSTR left, const CString& right) {
    return right.Compare(left) == 0;
}
inline bool operator==(const CString& left, const CString& right) {
    return left.Compare(right) == 0;
}
inline bool operator!=(const CString& left, LPCTSTR right) {
    return left.Compare(right) != 0;
}
inline bool operator!=(LPCTSTR left, const CString& right) {
    return right.Compare(left) != 0;
}
inline bool operator!=(const CString& left, const CString& right) {
    return left.Compare(right) != 0;
}
inline bool operator<(const CString& left, LPCTSTR right) {
    return left.Compare(right) < 0;
}
inline bool operator<(LPCTSTR left, const CString& right) {
    return right.Compare(left) > 0;
}
inline bool operator<(const CString& left, const CString& right) {
    return left.Compare(right) < 0;
}
inline bool operator>(const CString& left, LPCTSTR right) {
    return left.Compare(right) > 0;
}
inline bool operator>(LPCTSTR left, const CString& right) {
    return right.Compare(left) < 0;
}
inline bool operator>(const CString& left, const CString& right) {
    return left.Compare(right) > 0;
}
inline bool operator<=(const CString& left, LPCTSTR right) {
    return left.Compare(right) <= 0;
}
inline bool operator<=(LPCTSTR left, const CString& right) {
    return right.Compare(left) >= 0;
}
inline bool operator<=(const CString& left, const CString& right) {
    return left.Compare(right) <= 0;
}
inline bool operator>=(const CString& left, LPCTSTR right) {
    return left.Compare(right) >= 0;
}
inline bool operator>=(LPCTSTR left, const CString& right) {
    return right.Compare(left) <= 0;
}
inline bool operator>=(const CString& left, const CString& right) {
    return left.Compare(right) >= 0;
}

CString operator+(const CString& left, const CString& right);
CString operator+(const CString& left, LPCTSTR right);
CString operator+(LPCTSTR left, const CString& right);
CString operator+(const CString& left, TCHAR right);
CString operator+(TCHAR left, const CString& right);
