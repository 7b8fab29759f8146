/*
 * Falls back to the built-in key when a setting is empty.
 */
#include "PasswordCipherKey.h"

QString PasswordCipherKey(const QString &setting)
{
    return setting.isEmpty() ? QString::fromLatin1(PasswordCipherKeySetting::Default) : setting;
}
