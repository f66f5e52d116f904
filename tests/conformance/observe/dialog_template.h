/* A classic dialog template built in memory, word by word, for the programs that create dialogs
   from templates of their own. */
#ifndef CONFORMANCE_DIALOG_TEMPLATE_H
#define CONFORMANCE_DIALOG_TEMPLATE_H

#include "observe.h"

typedef struct {
    DWORD storage[256];
    size_t used; /* in words */
} Template;

static inline void put_word(Template* t, WORD word) {
    ((WORD*)t->storage)[t->used++] = word;
}

static inline void put_dword(Template* t, DWORD value) {
    put_word(t, LOWORD(value));
    put_word(t, HIWORD(value));
}

static inline void put_text(Template* t, const WCHAR* text) {
    do put_word(t, (WORD)*text);
    while (*text++);
}

static inline void align_dword(Template* t) {
    if (t->used % 2) put_word(t, 0);
}

static inline void put_item(Template* t, DWORD style, short x, short y, short cx, short cy, WORD id,
                            WORD class_atom, const WCHAR* title) {
    align_dword(t);
    put_dword(t, WS_CHILD | WS_VISIBLE | style);
    put_dword(t, 0);
    put_word(t, (WORD)x);
    put_word(t, (WORD)y);
    put_word(t, (WORD)cx);
    put_word(t, (WORD)cy);
    put_word(t, id);
    put_word(t, 0xFFFF);
    put_word(t, class_atom);
    put_text(t, title);
    put_word(t, 0);
}

#endif
