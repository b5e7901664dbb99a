/*
 * Keeps a splitter's pane sizes in the user's registry, under the application key plus
 * "\Splitter", with each value named after the caller's name. It can also hide one pane and show
 * it again. Salva writes every size along the splitter plus one size across it. Carrega reads back
 * only the sizes along the splitter. EscondeColuna and MostraColuna share escondida_ so that only
 * one pane is hidden at a time.
 */
#include "client/razuda/janela/divisor.h"

#include <QList>

#include "client/razuda/app/perfil.h"
#include "foundation/registry.h"

namespace {

std::string ChaveDivisores() {
    return std::string(kChaveAplicacao) + "\\Splitter";
}

}  // namespace

void CTQSplitter::Salva(const std::string& nome) const {
    CRegistro chave;
    // If the key cannot be created, nothing is saved.
    if (chave.Cria(HKEY_CURRENT_USER, ChaveDivisores()) != 0) {
        return;
    }
    // Columns run along a horizontal splitter, rows along a vertical one; the other direction
    // has one pane as wide or tall as the splitter.
    const bool colunas = orientation() == Qt::Horizontal;
    const QList<int> tamanhos = sizes();
    const int outra = colunas ? height() : width();
    std::vector<int> cx, cy;
    // Example for a horizontal splitter with sizes {340, 900} and height 700: "<nome>CX0" = 340,
    // "<nome>CX1" = 900 and "<nome>CY0" = 700.
    for (int t : tamanhos) {
        (colunas ? cx : cy).push_back(t);
    }
    (colunas ? cy : cx).push_back(outra);
    for (std::size_t i = 0; i < cx.size(); ++i) {
        chave.GravaNumero(nome + "CX" + std::to_string(i), static_cast<uint32_t>(cx[i]));
    }
    for (std::size_t i = 0; i < cy.size(); ++i) {
        chave.GravaNumero(nome + "CY" + std::to_string(i), static_cast<uint32_t>(cy[i]));
    }
}

void CTQSplitter::Carrega(const std::string& nome) {
    CRegistro chave;
    // If the key is missing, the current sizes are left untouched.
    if (chave.Abre(HKEY_CURRENT_USER, ChaveDivisores()) != 0) {
        return;
    }
    const bool colunas = orientation() == Qt::Horizontal;
    QList<int> tamanhos = sizes();
    for (int i = 0; i < tamanhos.size(); ++i) {
        uint32_t valor = 0;
        if (chave.LeNumero(nome + (colunas ? "CX" : "CY") + std::to_string(i), valor) != 0) {
            // Panes after the first missing value keep their current sizes. Those already read are
            // still applied.
            break;
        }
        int tamanho = static_cast<int>(valor);
        if (colunas && tamanho <= 0) {
            tamanho = 100;
        }
        // Above INT_MAX the stored value turns negative when cast to int. Columns then take 100,
        // and rows are clamped to 0.
        tamanhos[i] = tamanho < 0 ? 0 : tamanho;
    }
    setSizes(tamanhos);
}

void CTQSplitter::EscondeColuna(int coluna) {
    // Does nothing while a pane is already hidden or when the index is out of range.
    if (escondida_ != -1 || coluna < 0 || coluna >= count()) {
        return;
    }
    widget(coluna)->hide();
    escondida_ = coluna;
}

void CTQSplitter::MostraColuna() {
    if (escondida_ == -1) {
        return;
    }
    widget(escondida_)->show();
    escondida_ = -1;
}
