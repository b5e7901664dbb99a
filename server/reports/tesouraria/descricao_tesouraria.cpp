/*
 * Builds the description and history texts of treasury entries, caching the names of histories,
 * payment forms, accounts and document types by number. Abre must run first: it creates the items
 * server and initialises the three lookup tables. Descreve gives one description for most entries,
 * and one per item for transaction document types 2 and 3. DescreveItem describes each item from
 * its account, document type, document and value.
 */
#include "server/reports/tesouraria/descricao_tesouraria.h"

#include <algorithm>

#include "foundation/dates.h"
#include "foundation/money_text.h"
#include "server/reports/comum/compor_historico.h"
#include "server/reports/comum/servicos_relatorio.h"

namespace {

std::string SemCR(std::string texto) {
    // Removes every '\r' from the text.
    texto.erase(std::remove(texto.begin(), texto.end(), '\r'), texto.end());
    return texto;
}

}  // namespace

DescricoesTesouraria::~DescricoesTesouraria() {
    // Only the three lookup tables are finalised here.
    historicos_.Finaliza();
    formas_.Finaliza();
    tipos_.Finaliza();
}

HRESULT DescricoesTesouraria::Abre() {
    if (HRESULT hr = CriaEInicializa(itens_,
                                     [&](ITreasuryItems& i) {
                                         return i.Inicializa(sessao_.NomeEmpresa(),
                                                             sessao_.Usuario(),
                                                             sessao_.NumeroSessao());
                                     });
        FAILED(hr)) {
        return hr;
    }
    // The three tables' initialisation results are not checked; only the items server's failure
    // stops Abre.
    historicos_.Inicializa(sessao_.NomeEmpresa(), sessao_.Usuario(), sessao_.NumeroSessao());
    formas_.Inicializa(sessao_.NomeEmpresa(), sessao_.Usuario(), sessao_.NumeroSessao());
    tipos_.Inicializa(sessao_.NomeEmpresa(), sessao_.Usuario(), sessao_.NumeroSessao());
    return S_OK;
}

const std::string& DescricoesTesouraria::Historico(uint16_t numero) {
    // The read's result is not checked, and the record's text is cached either way, so each number
    // is read at most once.
    auto [it, novo] = nomesHistoricos_.try_emplace(numero);
    if (novo) {
        REG_HISTORICO reg{};
        historicos_.Le(numero, reg);
        it->second = TextoDoCampo(reg.cDescricao);
    }
    return it->second;
}

const std::string& DescricoesTesouraria::FormaPagamento(uint8_t numero) {
    auto [it, novo] = nomesFormas_.try_emplace(numero);
    if (novo) {
        _REG_DOCUMENTOPS reg{};
        formas_.Le(numero, reg);
        it->second = TextoDoCampo(reg.cNome);
    }
    return it->second;
}

HRESULT DescricoesTesouraria::NomeConta(uint32_t conta, std::string* nome) {
    if (auto it = nomesContas_.find(conta); it != nomesContas_.end()) {
        *nome = it->second;
        return S_OK;
    }
    REG_CONTA_PLANO reg{};
    // A failed account read is returned and nothing is cached, so the next call reads the account
    // again.
    if (HRESULT hr = plano_.LeEspecial(conta, reg); FAILED(hr)) {
        return hr;
    }
    *nome = nomesContas_[conta] = TextoDoCampo(reg.cNome);
    return S_OK;
}

// Document type 0 is an item without one: its name is empty.
HRESULT DescricoesTesouraria::NomeTipoDocumento(uint16_t tipo, std::string* nome) {
    if (tipo == 0) {
        nome->clear();
        return S_OK;
    }
    if (auto it = nomesTipos_.find(tipo); it != nomesTipos_.end()) {
        *nome = it->second;
        return S_OK;
    }
    tagREG_CADDOCPS reg{};
    // Any result other than S_OK is returned without caching, including success codes such as
    // S_FALSE.
    if (HRESULT hr = tipos_.Le(tipo, reg); hr != S_OK) {
        return hr;
    }
    *nome = nomesTipos_[tipo] = TextoDoCampo(reg.cNome);
    return S_OK;
}

HRESULT DescricoesTesouraria::DescreveItem(const REG_ITEM_TESOURARIA& item,
                                           DescricaoTesouraria* descricao) {
    std::string conta;
    std::string tipo;
    HRESULT hr = NomeConta(static_cast<uint32_t>(item.lConta), &conta);
    if (SUCCEEDED(hr)) {
        hr = NomeTipoDocumento(item.iTipoDocumento, &tipo);
    }
    if (FAILED(hr)) {
        return hr;
    }
    // The text reads as account name, " - ", type name, the document, " - VLR ", and the value
    // formatted with two decimals.
    descricao->descricao = conta + " - " + tipo + " " + TextoDoCampo(item.cDocumento) + " - VLR " +
                           FormataValorDecimais(item.vValor, 2);
    REG_ITEM_TESOURARIA lido{};
    std::string complemento;
    // ReadItem's result is not checked; the history is composed from whatever complement it
    // leaves.
    itens_->ReadItem(item.lChave, MesAnoDaData(item.iData), &lido, &complemento);
    descricao->historico = SemCR(ComporHistorico(Historico(item.iHistorico), complemento));
    return S_OK;
}

HRESULT DescricoesTesouraria::Descreve(const tagREG_TESOURARIA_CONCILIACAO& t,
                                       std::vector<DescricaoTesouraria>* descricoes) {
    // Starts with one empty description, which is what a type 2 or 3 entry with no items returns.
    descricoes->assign(1, {});
    // The treasury names an entry by the month of the date it keeps as the posting date.
    const uint16_t mesAno = MesAnoDaData(trocaDatas_ ? t.iDataDisponibilidade : t.iDataLancamento);
    // Other types get one description whose two texts are the same composed history. The
    // complement is fetched only when a treasury server was given.
    if (t.cPonteiroTipoDocumentoTransacao != 2 && t.cPonteiroTipoDocumentoTransacao != 3) {
        std::string complemento;
        if (tesouraria_ != nullptr) {
            tagREG_TESOURARIA_CONCILIACAO lido{};
            tesouraria_->BuscaComplementoLancamento(t.lPosicaoReg, mesAno, &lido, &complemento);
        }
        const std::string texto =
            SemCR(ComporHistorico(Historico(t.iPonteiroHistorico), complemento));
        descricoes->front() = {texto, texto};
        return S_OK;
    }
    uint16_t n = 0;
    // Types 2 and 3 are split into their items, counted by month and record position.
    if (HRESULT hr = itens_->CountItems(mesAno, t.lPosicaoReg, &n); FAILED(hr)) {
        return hr;
    }
    if (n == 0) {
        return S_OK;
    }
    std::vector<REG_ITEM_TESOURARIA> itens(n);
    if (HRESULT hr = itens_->ReadItems(n, itens.data()); FAILED(hr)) {
        return hr;
    }
    // If an item fails, the list keeps n entries, with the failing one and those after it left
    // empty.
    descricoes->resize(n);
    for (size_t k = 0; k < itens.size(); ++k) {
        if (HRESULT hr = DescreveItem(itens[k], &(*descricoes)[k]); FAILED(hr)) {
            return hr;
        }
    }
    return S_OK;
}
