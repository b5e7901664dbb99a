/*
 * Keeps the rows of the layout field grid and converts between them and the stored field records.
 * Each kind is one flag of the record, reached through a table of member pointers indexed by the
 * kind code, so building a field and reading its kind use the same order. Every change to the rows
 * ends in Recalcula, which renumbers them and derives start and end from the sizes. Saving pairs
 * the rows with the positions loaded: PlanoGravacao decides each write, and GravaCamposLeiaute
 * performs them and keeps the positions in step with the store.
 */
#include "client/razuda/leiautes/campos_leiaute.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "foundation/text.h"

namespace {

// Message codes the checks return in AvaliacaoCampo::mensagem; a nonzero code means the inputs
// were refused.
constexpr uint32_t kTamanhoNaoPositivo = 5811;
constexpr uint32_t kTamanhoAcimaDoLimite = 5812;
constexpr uint32_t kTipoNaoEscolhido = 5810;
constexpr uint32_t kTipoJaIncluido = 5829;
constexpr uint32_t kOrdemInexistente = 5830;
// The largest accepted size is also the largest UmByte keeps, so an accepted size is never stored
// as 0.
constexpr int kMaiorTamanho = 255;

// The flag of each kind, in the order of the kind codes.
int32_t _REGEXTLAYFIXOPS::*const kFlags[kQuantidadeTipos] = {
    &_REGEXTLAYFIXOPS::EhData,
    &_REGEXTLAYFIXOPS::EhDocumento,
    &_REGEXTLAYFIXOPS::EhNulo,
    &_REGEXTLAYFIXOPS::EhSinal,
    &_REGEXTLAYFIXOPS::EhValor,
    &_REGEXTLAYFIXOPS::EhCodigoMovimento,
    &_REGEXTLAYFIXOPS::EhHistoricoMovimento,
};

// Indexed like kFlags, so kNomes[k] names the kind whose flag is kFlags[k].
const char* const kNomes[kQuantidadeTipos] = {
    "Data",  "Documento",        "Desconsiderar",       "Sinal",
    "Valor", "Código Movimento", "Histórico Movimento",
};

// Values outside 0..255 become 0; for example 256 → 0 and -1 → 0.
uint8_t UmByte(int numero) {
    return numero >= 0 && numero <= UINT8_MAX ? static_cast<uint8_t>(numero) : 0;
}

// A refusal leaves indice at -1 and confirmar false, so callers read only mensagem and foco.
AvaliacaoCampo Recusa(uint32_t mensagem, EntradaCampo foco) {
    AvaliacaoCampo a;
    a.mensagem = mensagem;
    a.foco = foco;
    return a;
}

}  // namespace

std::string NomeTipoCampo(int tipo) {
    return tipo >= 0 && tipo < kQuantidadeTipos ? kNomes[tipo] : "";
}

// The first flag set wins. A record with both EhValor and EhNulo set reads as Desconsiderar (2),
// because index 2 is checked before index 4.
int TipoDoCampo(const _REGEXTLAYFIXOPS& campo) {
    for (int tipo = 0; tipo < kQuantidadeTipos; ++tipo) {
        if (campo.*kFlags[tipo] != 0) {
            return tipo;
        }
    }
    return kSemTipo;
}

// The record is zero-initialised, so exactly one flag ends up set; a kind out of range sets none
// and reads back as kSemTipo.
_REGEXTLAYFIXOPS MontaCampo(int ordem, int tamanho, int tipo) {
    _REGEXTLAYFIXOPS campo{};
    campo.NumeroCampo = UmByte(ordem);
    campo.Tamanho = UmByte(tamanho);
    if (tipo >= 0 && tipo < kQuantidadeTipos) {
        campo.*kFlags[tipo] = 1;
    }
    return campo;
}

// Stored positions are zeroed here. The rows never carry them: PlanoGravacao sets them again from
// the positions passed to the save.
void CamposLeiaute::Carrega(const std::vector<_REGEXTLAYFIXOPS>& campos) {
    linhas_.clear();
    for (const _REGEXTLAYFIXOPS& armazenado : campos) {
        LinhaCampoLeiaute linha;
        linha.campo = armazenado;
        linha.campo.Excluido = 0;
        linha.campo.Posicao = 0;
        linha.campo.PosicaoProx = 0;
        linhas_.push_back(linha);
    }
    Recalcula();
}

void CamposLeiaute::Limpa() {
    linhas_.clear();
}

// With 3 rows, order 3 → index 2; order 0 or 4 → -1.
int CamposLeiaute::IndiceDaOrdem(int ordem) const {
    return ordem >= 1 && ordem <= Quantidade() ? ordem - 1 : -1;
}

// Size is checked before kind, so a size of 0 with no kind chosen is reported against the size.
AvaliacaoCampo CamposLeiaute::ConfereEntradas(int tamanho, int tipo) {
    if (tamanho <= 0) {
        return Recusa(kTamanhoNaoPositivo, EntradaCampo::Tamanho);
    }
    if (tamanho > kMaiorTamanho) {
        return Recusa(kTamanhoAcimaDoLimite, EntradaCampo::Tamanho);
    }
    if (tipo < 0 || tipo >= kQuantidadeTipos) {
        return Recusa(kTipoNaoEscolhido, EntradaCampo::Tipo);
    }
    return {};
}

// Desconsiderar may repeat. `exceto` -1 checks every row; passing the replaced row lets a row keep
// its own kind.
bool CamposLeiaute::TipoRepetido(int tipo, int exceto) const {
    if (tipo == kTipoDesconsiderar) {
        return false;
    }
    for (int i = 0; i < Quantidade(); ++i) {
        if (i != exceto && TipoDoCampo(linhas_[i].campo) == tipo) {
            return true;
        }
    }
    return false;
}

AvaliacaoCampo CamposLeiaute::AvaliaInclusao(int ordem, int tamanho, int tipo) const {
    AvaliacaoCampo a = ConfereEntradas(tamanho, tipo);
    if (!a.Aceita()) {
        return a;
    }
    if (TipoRepetido(tipo, -1)) {
        return Recusa(kTipoJaIncluido, EntradaCampo::Tipo);
    }
    a.campo = MontaCampo(ordem, tamanho, tipo);
    // ProximaOrdem is one past the last row, so IndiceDaOrdem gives -1 there as well. Order 0 and
    // any order beyond the rows both append without confirmation, while NumeroCampo keeps the
    // order typed: with 3 rows, 9 appends a row whose number is 9. An order inside the rows
    // inserts before that row and asks for confirmation.
    a.indice = IndiceDaOrdem(ordem == 0 ? ProximaOrdem() : ordem);
    a.confirmar = a.indice >= 0;
    return a;
}

AvaliacaoCampo CamposLeiaute::AvaliaAlteracao(int ordem, int tamanho, int tipo, int atual) const {
    AvaliacaoCampo a = ConfereEntradas(tamanho, tipo);
    if (!a.Aceita()) {
        return a;
    }
    const int indice = IndiceDaOrdem(ordem);
    if (indice < 0) {
        return Recusa(kOrdemInexistente, EntradaCampo::Ordem);
    }
    if (TipoRepetido(tipo, indice)) {
        return Recusa(kTipoJaIncluido, EntradaCampo::Tipo);
    }
    a.campo = MontaCampo(ordem, tamanho, tipo);
    a.indice = indice;
    // Confirmation is asked when the order names a row other than the current one; with `atual` -1
    // it is always asked.
    a.confirmar = indice != atual;
    return a;
}

int CamposLeiaute::Insere(int indice, const _REGEXTLAYFIXOPS& campo) {
    // An index out of range, including -1, appends.
    const int onde = indice >= 0 && indice < Quantidade() ? indice : Quantidade();
    LinhaCampoLeiaute linha;
    linha.campo = campo;
    linhas_.insert(linhas_.begin() + onde, linha);
    Recalcula();
    return onde;
}

void CamposLeiaute::Substitui(int indice, const _REGEXTLAYFIXOPS& campo) {
    // An index out of range is ignored, with no message.
    if (indice >= 0 && indice < Quantidade()) {
        linhas_[indice].campo = campo;
        Recalcula();
    }
}

void CamposLeiaute::Remove(int indice) {
    if (indice >= 0 && indice < Quantidade()) {
        linhas_.erase(linhas_.begin() + indice);
        Recalcula();
    }
}

// Sizes 6, 10, 15 give 1-6, 7-16, 17-31. `ordem` is the place in the list, not the record's
// NumeroCampo.
void CamposLeiaute::Recalcula() {
    int soma = 0;
    int ordem = 0;
    for (LinhaCampoLeiaute& linha : linhas_) {
        linha.inicio = soma + 1;
        soma += linha.campo.Tamanho;
        linha.fim = soma;
        linha.ordem = ++ordem;
    }
}

std::string NomeLeiaute(const _REGEXTNOMEPS& leiaute) {
    // strnlen keeps a name that fills the array without a terminator within bounds.
    return Cp1252ParaUtf8(
        {leiaute.cDescricao, strnlen(leiaute.cDescricao, sizeof leiaute.cDescricao)});
}

_REGEXTNOMEPS MontaLeiaute(const std::string& nome, int32_t primeiroCampo, uint16_t cabecalho,
                           uint16_t rodape, uint32_t posicao, uint8_t separador) {
    _REGEXTNOMEPS leiaute{};
    const std::string texto = Utf8ParaCp1252(nome);
    // At most size - 1 bytes are copied, so the last byte stays zero from the initialisation;
    // longer names are cut.
    std::memcpy(leiaute.cDescricao, texto.data(),
                std::min(texto.size(), sizeof leiaute.cDescricao - 1));
    leiaute.iPosRegLayFixo = static_cast<uint16_t>(primeiroCampo);
    leiaute.iLinhasIniDesc = cabecalho;
    leiaute.iLinhasFinDesc = rodape;
    leiaute.Posicao = posicao;
    leiaute.cSeparador = separador;
    return leiaute;
}

// With 2 rows and positions {11, 12, 13, 14}, the plan is: rewrite 11 linked to 12, rewrite 12
// linked to 0, delete 13, delete 14. Links join only the rewritten records, in the loaded order;
// appended rows keep position 0 and are placed by the store.
std::vector<GravacaoCampo> PlanoGravacao(const std::vector<LinhaCampoLeiaute>& linhas,
                                         const std::vector<int32_t>& posicoes) {
    std::vector<GravacaoCampo> plano;
    const size_t regravados = std::min(linhas.size(), posicoes.size());
    for (size_t i = 0; i < linhas.size(); ++i) {
        GravacaoCampo g;
        g.campo = linhas[i].campo;
        if (i < regravados) {
            g.acao = GravacaoCampo::Regrava;
            g.posicao = posicoes[i];
            g.campo.Posicao = static_cast<uint32_t>(posicoes[i]);
            g.campo.PosicaoProx = i + 1 < regravados ? static_cast<uint32_t>(posicoes[i + 1]) : 0;
        } else {
            g.acao = GravacaoCampo::Acrescenta;
        }
        plano.push_back(g);
    }
    // Reached only when there are fewer rows than stored records; these are the records left over.
    for (size_t i = regravados; i < posicoes.size(); ++i) {
        GravacaoCampo g;
        g.acao = GravacaoCampo::Exclui;
        g.posicao = posicoes[i];
        plano.push_back(g);
    }
    return plano;
}

// The plan is built once, from `posicoes` as it is on entry. Each successful write updates
// `posicoes` at once, so after a failure a second call plans from what the store really holds. For
// example, 2 stored and 4 rows, failing on the 4th call: two rewrites and one append succeed,
// leaving 3 positions, and the retry rewrites 3 and appends 1.
HRESULT GravaCamposLeiaute(ITQCL_ImportacaoCBN& leiautes, int32_t leiaute,
                           const std::vector<LinhaCampoLeiaute>& linhas,
                           std::vector<int32_t>& posicoes, uint32_t* codigoErro) {
    for (const GravacaoCampo& g : PlanoGravacao(linhas, posicoes)) {
        HRESULT hr = S_OK;
        if (g.acao == GravacaoCampo::Exclui) {
            hr = leiautes.Exclui(g.posicao);
            // When leftovers exist, regravados equals linhas.size(), so index linhas.size() always
            // holds the next leftover.
            if (SUCCEEDED(hr)) {
                // The leftovers are deleted in order: the first of them is the one just gone.
                posicoes.erase(posicoes.begin() + static_cast<std::ptrdiff_t>(linhas.size()));
            }
        } else {
            int32_t gravado = 0;
            // Rewrites pass the stored position and appends pass 0; the store returns the position
            // it wrote in `gravado`.
            hr = leiautes.Grava(leiaute, g.posicao, g.campo, &gravado);
            if (SUCCEEDED(hr) && g.acao == GravacaoCampo::Acrescenta) {
                // Recording the new position makes a later save rewrite this record instead of
                // appending it again.
                posicoes.push_back(gravado);
            }
        }
        // Writes done before the failure stay in the store and in `posicoes`.
        if (FAILED(hr)) {
            if (codigoErro) {
                *codigoErro = g.acao == GravacaoCampo::Exclui ? kErroExcluiCampo : kErroGravaCampo;
            }
            return hr;
        }
    }
    return S_OK;
}
