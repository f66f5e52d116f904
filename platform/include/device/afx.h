#pragma once

// The class framework's core: objects, strings, files. The framework's headers bring windows.h
// and tchar.h themselves, so they come first.
#ifdef _WINDOWS_
#error windows.h was included before the framework: include <afx.h> (or <afxwin.h>) before it
#endif

#include <windows.h>
#include <tchar.h>
#include <afxstr.h>

// A function that never returns: GCC (the host and the cross build) and the device's compiler
// spell it differently.
#ifdef __GNUC__
#define AFX_NORETURN __attribute__((noreturn))
#else
#define AFX_NORETURN __declspec(noreturn)
#endif

struct CRuntimeClass;

class CObject {
public:
    virtual ~CObject() {}
    // Classes that declare run-time class information answer with their own record.
    virtual CRuntimeClass* GetRuntimeClass() const { return NULL; }

protected:
    CObject() {}
};

// The framework's exceptions are thrown as pointers and freed by the catcher with Delete().
class CException : public CObject {
public:
    void Delete() { delete this; }
};

class CFileException : public CException {
public:
    enum Cause {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    explicit CFileException(int cause = none, LONG lOsError = -1)
        : m_cause(cause), m_lOsError(lOsError) {}

    int m_cause;
    LONG m_lOsError;
};

// Raises a CFileException for a failed file operation; lOsError is the Win32 error code.
AFX_NORETURN void AfxThrowFileException(int cause, LONG lOsError = -1);

// A file on the panel's storage. Open reports failure by its result; Write and Close of a file
// that the storage cannot finish raise CFileException, as the framework does.
class CFile : public CObject {
public:
    enum OpenFlags {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000
    };

    CFile();
    virtual ~CFile();

    virtual BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = NULL);
    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual void Close();

    HANDLE m_hFile;

private:
    CFile(const CFile&);
    CFile& operator=(const CFile&);
};
