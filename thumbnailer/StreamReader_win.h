#pragma once

#include "terrain/TerrainFile.h"

#include <objidl.h>

// Reads pieces of a stream, as Explorer hands it to a thumbnail provider: the provider never sees
// the file's name, and in Explorer's isolated thumbnail process it could not open the file anyway.
// Each piece is a seek and reads until the piece is full or the stream ends.
class StreamReader : public PieceReader
{
public:
    explicit StreamReader(IStream *stream)
        : m_stream(stream)
    {
    }

    using PieceReader::readZeroFilled;
    void readZeroFilled(std::span<const FilePiece> pieces) const override;

private:
    IStream *m_stream;
};
