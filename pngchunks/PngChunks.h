#pragma once

class QIODevice;

// Whether a PNG file's chunks hold what they claim, read from their headers alone. A decoder
// allocates the whole length that an ancillary chunk (a text, a profile, an unknown chunk)
// claims before it reads it: a 46-byte file claiming a 2 GiB text costs 2 GiB and seconds. Image
// data is read as it comes, so a file cut short in its image data still fits here, and its decoder
// says what is wrong with it.
//
// False when the signature is missing or a chunk other than IDAT claims more bytes than follow it
// in the file (or more than 2^31 − 1, which no PNG chunk may). The device must be open for reading
// (unbuffered, for a large file: one read per chunk); its position is left anywhere.
bool PngChunksFit(QIODevice &file);
