#include <afx.h>

void AfxThrowFileException(int cause, LONG lOsError) {
    throw new CFileException(cause, lOsError);
}
