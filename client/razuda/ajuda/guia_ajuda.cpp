/*
 * Locates the guide's folder, reads its table of contents from the first page, drops figures whose
 * image file is missing, and searches the pages by folded text. Files are read as UTF-8, and HTML
 * fragments become plain text through QTextDocument, both for titles and for search. BuscaAjuda
 * lists and reads every .html file of its folder on its first Procura and keeps their folded text,
 * so later searches do not see pages changed afterwards.
 */
#include "client/razuda/ajuda/guia_ajuda.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextDocument>

#include <string>

#include "foundation/paths.h"

namespace {

constexpr const char* kModulo = "CL";

// A file that cannot be opened yields an empty string, so a missing first page gives an empty
// table of contents.
QString LeArquivo(const QString& caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(arquivo.readAll());
}

// A folder counts as holding the guide only when its first page is a file there.
bool TemGuia(const QString& pasta) {
    return !pasta.isEmpty() && QFileInfo(QDir(pasta).filePath(kPaginaInicial)).isFile();
}

QString TextoSemMarcas(const QString& html) {
    QTextDocument documento;
    documento.setHtml(html);
    return documento.toPlainText();
}

}  // namespace

QString PastaDoGuia() {
    std::string ajuda;
    // A zero result is taken as success in finding the installation's "Ajuda" folder.
    if (CaminhoAjuda(ajuda) == 0) {
        const QString pasta = QDir(QString::fromStdString(ajuda)).filePath(kModulo);
        if (TemGuia(pasta)) {
            return QDir::cleanPath(pasta);
        }
    }
    // Fallback relative to the running program's folder; cleanPath removes the "..".
    const QString junto = QDir(QCoreApplication::applicationDirPath())
                              .filePath(QStringLiteral("../share/vozerovire/ajuda/") + kModulo);
    return TemGuia(junto) ? QDir::cleanPath(junto) : QString();
}

std::vector<ItemConteudo> LeConteudo(const QString& pasta) {
    // One pattern with two alternatives: group 1 is a heading, groups 2 and 3 are a link's page
    // and text. The lazy .*? together with DotMatchesEverything lets a title span lines yet stop
    // at the first closing tag. A link must be written exactly as <a class="conteudo" href="...">,
    // in that attribute order.
    static const QRegularExpression item(
        QStringLiteral("<h2[^>]*>(.*?)</h2>|<a class=\"conteudo\" href=\"([^\"]+)\">(.*?)</a>"),
        QRegularExpression::DotMatchesEverythingOption);
    std::vector<ItemConteudo> itens;
    const QString html = LeArquivo(QDir(pasta).filePath(kPaginaInicial));
    for (auto it = item.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedLength(1) > 0) {
            itens.push_back({TextoSemMarcas(m.captured(1)).trimmed(), {}});
        } else {
            itens.push_back({TextoSemMarcas(m.captured(3)).trimmed(), m.captured(2)});
        }
    }
    return itens;
}

// Text between figures is copied unchanged. A figure is kept only when its first <img> src names a
// file relative to pastaDaPagina, so a figure with no image is dropped too. The lazy match ends at
// the first </p>.
QString PaginaSemFigurasAusentes(const QString& html, const QString& pastaDaPagina) {
    static const QRegularExpression figura(QStringLiteral("<p class=\"figura\">.*?</p>"),
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression imagem(QStringLiteral("<img[^>]*src=\"([^\"]+)\""));
    QString resultado;
    qsizetype fim = 0;
    for (auto it = figura.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        resultado += html.mid(fim, m.capturedStart() - fim);
        fim = m.capturedEnd();
        const QRegularExpressionMatch img = imagem.match(m.captured());
        if (img.hasMatch() && QFileInfo(QDir(pastaDaPagina).filePath(img.captured(1))).isFile()) {
            resultado += m.captured();
        }
    }
    resultado += html.mid(fim);
    return resultado;
}

// Example: "Ação" in form D is A, c, a, combining tilde, o; dropping the nonspacing mark and
// lowering case gives "acao".
QString DobraTexto(const QString& texto) {
    QString dobrado;
    for (const QChar c : texto.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing) {
            dobrado += c.toLower();
        }
    }
    return dobrado;
}

std::vector<ResultadoBusca> BuscaAjuda::Procura(const QString& texto) {
    if (!lidas_) {
        lidas_ = true;
        static const QRegularExpression titulo(QStringLiteral("<title>(.*?)</title>"),
                                               QRegularExpression::DotMatchesEverythingOption);
        const QDir pasta(pasta_);
        for (const QString& arquivo :
             pasta.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
            const QString html = LeArquivo(pasta.filePath(arquivo));
            // The title is taken from <title>, or is empty when the page has none. The stored text
            // is the whole page as plain text, folded.
            paginas_.push_back({arquivo, TextoSemMarcas(titulo.match(html).captured(1)).trimmed(),
                                DobraTexto(TextoSemMarcas(html))});
        }
    }
    // A query made only of blanks yields no words and returns no pages rather than all of them.
    const QStringList palavras =
        DobraTexto(texto).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    std::vector<ResultadoBusca> achadas;
    if (palavras.isEmpty()) {
        return achadas;
    }
    // Every word must occur in the page, as a substring, so "concil" matches "conciliacao".
    // Results follow the file-name order of entryList.
    for (const PaginaLida& p : paginas_) {
        bool todas = true;
        for (const QString& palavra : palavras) {
            todas = todas && p.texto.contains(palavra);
        }
        if (todas) {
            achadas.push_back({p.arquivo, p.titulo});
        }
    }
    return achadas;
}
