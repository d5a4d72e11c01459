#include "support/TestSupport.h"

#include <QLocale>

CommaLocaleScope::CommaLocaleScope()
{
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    m_oldC = old ? QByteArray(old) : QByteArray("C");
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
        if (std::setlocale(LC_NUMERIC, name)) {
            m_active = true;
            break;
        }
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

CommaLocaleScope::~CommaLocaleScope()
{
    std::setlocale(LC_NUMERIC, m_oldC.constData());
    QLocale::setDefault(QLocale::c());
}
