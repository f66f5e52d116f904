/* What the conformance programs share: they report what they see as one observation a line,
   "name: value", so that two runs of a program compare line by line. Values never hold
   handles or addresses; they say what the calls did. */
#ifndef CONFORMANCE_OBSERVE_H
#define CONFORMANCE_OBSERVE_H

#include <windows.h>

#include <stdio.h>

/* Where the lines go: the standard output of a program run on its own; the suite's record when
   the suite runs the program. */
FILE* observation_stream(void);

/* Variadic functions are called as the C library's are, which on a 64-bit desktop system need not
   be the platform's default convention. */
#ifndef WINAPIV
#define WINAPIV
#endif

void WINAPIV observe(const char* name, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
/* A text as UTF-8 in quotes; length -1 reads up to the terminator. */
void observe_text(const char* name, const WCHAR* text, int length);
/* "{left,top,right,bottom}". */
void observe_rect(const char* name, const RECT* rect);
/* "TRUE", or "FALSE, error N" with the last error. */
void observe_call(const char* name, BOOL succeeded);
/* "#RRGGBB", or "CLR_INVALID". */
void observe_colour(const char* name, COLORREF colour);
/* The box that the pixels of area with the colour fill, and how many there are, or "none". */
void observe_pixels(const char* name, HDC dc, const RECT* area, COLORREF colour);
/* The box alone, for pixels whose number depends on how glyphs are drawn: those of a text's
   cell in the background colour, and those of its ink (every pixel not the paper's colour). */
void observe_cell(const char* name, HDC dc, const RECT* area, COLORREF background);
void observe_ink(const char* name, HDC dc, const RECT* area, COLORREF paper);
/* The name of a message the programs watch. */
const char* message_name(UINT message);

#endif
