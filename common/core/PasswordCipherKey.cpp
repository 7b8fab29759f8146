#include "PasswordCipherKey.h"

namespace {
QString &cipherKey()
{
    static QString key = QString::fromLatin1(PasswordCipherKeySetting::Default);
    return key;
}
} // namespace

QString PasswordCipherKey()
{
    return cipherKey();
}

void SetPasswordCipherKey(const QString &key)
{
    cipherKey() = key;
}
