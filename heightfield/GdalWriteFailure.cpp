#include "GdalWriteFailure.h"

#include "platform/SystemWriteError.h"

GdalWriteFailure::GdalWriteFailure()
{
    ClearSystemWriteError();
    CPLPushErrorHandlerEx(Note, this);
}

GdalWriteFailure::~GdalWriteFailure()
{
    CPLPopErrorHandler();
}

QString GdalWriteFailure::reason(const QString &otherwise) const
{
    // A file's close may fail without a word from GDAL, errno then set all the same.
    const QString systemReason = m_systemReason.isEmpty() ? SystemWriteError() : m_systemReason;
    if (!systemReason.isEmpty())
        return systemReason;
    return m_message.isEmpty() ? otherwise : m_message;
}

void CPL_STDCALL GdalWriteFailure::Note(CPLErr type, CPLErrorNum, const char *message)
{
    // Read before anything else can change it.
    const QString systemReason = SystemWriteError();
    if (type < CE_Failure)
        return;
    auto *self = static_cast<GdalWriteFailure *>(CPLGetErrorHandlerUserData());
    if (!self || self->m_failed)
        return;
    self->m_failed = true;
    self->m_systemReason = systemReason;
    self->m_message = QString::fromUtf8(message).trimmed();
}
