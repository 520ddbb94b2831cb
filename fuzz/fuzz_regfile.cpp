// The settings file parser on arbitrary bytes. Whatever it accepts must survive being written and
// read again unchanged, since every settings write rewrites the whole file.

#include "platform/RegFile.h"

#include <cstdint>
#include <cstdlib>

namespace {

bool Same(const RegDocument &a, const RegDocument &b)
{
    if (a.keys.size() != b.keys.size())
        return false;
    for (qsizetype k = 0; k < a.keys.size(); ++k) {
        const RegKey &x = a.keys[k];
        const RegKey &y = b.keys[k];
        if (x.path != y.path || x.values.size() != y.values.size())
            return false;
        for (qsizetype v = 0; v < x.values.size(); ++v) {
            if (x.values[v].name != y.values[v].name || x.values[v].type != y.values[v].type
                || x.values[v].data != y.values[v].data)
                return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const std::optional<RegDocument> document = ParseRegText(bytes, &error);
    if (!document) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    const QByteArray written = RegText(*document);
    const std::optional<RegDocument> reread = ParseRegText(written);
    if (!reread || !Same(*document, *reread) || RegText(*reread) != written)
        std::abort();
    return 0;
}
