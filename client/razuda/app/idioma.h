// The client speaks Brazilian Portuguese whatever the machine's locale: Qt's own texts (file and
// print dialogs, standard buttons, the context menu of text fields) come from Qt's pt_BR
// translations, and numbers and dates in Qt's widgets follow pt_BR.
#pragma once

class QCoreApplication;

// Installs Qt's pt_BR translations on `app` and makes pt_BR the default locale. Returns false when
// Qt's translations are not installed (the texts then stay in English).
bool InstalaIdiomaPortugues(QCoreApplication& app);
