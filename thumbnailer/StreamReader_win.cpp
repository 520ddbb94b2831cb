/*
 * Fills each piece from its own absolute offset in the stream and turns whatever cannot be read
 * into zeros, so the caller gets full buffers and no error.
 */
#include "StreamReader_win.h"

#include <algorithm>
#include <cstring>

void StreamReader::readZeroFilled(std::span<const FilePiece> pieces) const
{
    for (const FilePiece &piece : pieces) {
        std::int64_t filled = 0;
        LARGE_INTEGER at {};
        at.QuadPart = piece.offset;
        if (SUCCEEDED(m_stream->Seek(at, STREAM_SEEK_SET, nullptr))) {
            while (filled < piece.size) {
                ULONG got = 0;
                const auto wanted = ULONG(std::min<std::int64_t>(piece.size - filled, 1 << 30));
                // S_FALSE with fewer bytes marks the stream's end; an error ends the piece too.
                if (FAILED(m_stream->Read(piece.buffer + filled, wanted, &got)) || got == 0)
                    break;
                filled += got;
            }
        }
        // A failed seek leaves filled at 0 and zeroes the whole piece; a 10-byte piece cut off
        // after 6 gets 4 zeros.
        std::memset(piece.buffer + filled, 0, size_t(piece.size - filled));
    }
}
