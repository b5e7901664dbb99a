// Printing of a grid: its rows as shown (the columns in their order, widths in proportion, cut
// with "…" when too long), under the list's title and the company's name, with
// "Página N de M" on every page. The same painting serves the printer, the print preview and a PDF.
#pragma once

#include <QPageLayout>
#include <QString>

#include <vector>

class QAbstractItemModel;
class QPagedPaintDevice;
class QPainter;
class QWidget;

class ImpressaoGrade {
  public:
    // `larguras`: the width on screen of each column of the model, in its order; `titulo` heads
    // every page ("Extratos Bancários", "Leiautes de Extratos Bancários").
    ImpressaoGrade(const QAbstractItemModel& modelo, std::vector<int> larguras, QString empresa,
                   QString titulo);

    // Landscape when the columns do not fit across a portrait page.
    QPageLayout::Orientation Orientacao() const;
    // The pages the rows take on the device.
    int Paginas(QPagedPaintDevice& dispositivo) const;
    // Paints every page on the device.
    void Desenha(QPagedPaintDevice& dispositivo) const;

    // The print dialog and then the printer, or the print preview.
    void Imprime(QWidget* pai, bool visualizar) const;

  private:
    struct Medidas;
    Medidas Mede(QPagedPaintDevice& dispositivo) const;
    void DesenhaPagina(QPainter& pintor, const Medidas& m, int pagina) const;

    const QAbstractItemModel& modelo_;
    std::vector<int> larguras_;
    QString empresa_;
    QString titulo_;
};
