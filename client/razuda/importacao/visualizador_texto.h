// A read-only window that shows a text file of the system (Windows-1252), such as the errors file
// of an import: the file's path as its caption, the text in a fixed-width font that can be
// selected and copied, and a "Fechar" button. It lives on its own after the window that opened
// it closes, and is destroyed when closed.
#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;

class VisualizadorTexto : public QDialog {
    Q_OBJECT

  public:
    // Shows the file in a new window; a file that cannot be read shows a warning instead.
    static VisualizadorTexto* Abre(const QString& caminho, QWidget* pai);

    QString Texto() const;

  private:
    VisualizadorTexto(const QString& caminho, const QString& texto, QWidget* pai);

    QPlainTextEdit* texto_;
};
