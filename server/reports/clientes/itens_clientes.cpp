/*
 * Builds the items of a customer or supplier report. LeItens reads each month's journal file of
 * the period once and drops entries that Aceito rejects, plus, in the last month, those after the
 * final date. It passes the rest to a Leitura, which appends one item for each reported account
 * the entry touches. An item's key comes from ChaveDoComplemento, applied to the complement line
 * that its history names.
 */
#include "server/reports/clientes/itens_clientes.h"

#include <algorithm>

#include "foundation/dates.h"
#include "server/reconciliation/le_lancamento.h"
#include "server/reports/clientes/complementos_diario.h"
#include "server/reports/clientes/contas_clientes.h"
#include "server/reports/clientes/contexto_clientes.h"

namespace {

constexpr size_t kTamanhoChave = 15;

// Rejects entries flagged deleted (cExcluido 1) and entries on a branch the user may not see. A
// history of 0 or below is never looked up in the restricted list.
bool Aceito(const CContextoClientes& contexto, const REG_LANCAMENTO_CNLC& r) {
    if (r.cExcluido == 1 || !contexto.FilialVisivel(r.iFilial)) {
        return false;
    }
    const auto& restritos = contexto.HistoricosRestritos();
    return r.iHistorico <= 0 ||
           std::find(restritos.begin(), restritos.end(), r.iHistorico) == restritos.end();
}

class Leitura {
  public:
    Leitura(const ContasClientes& contas, const LinhasDocumento& linhas,
            ComplementosDoDiario& complementos, std::vector<ItemCliente>& itens)
        : contas_(contas), linhas_(linhas), complementos_(complementos), itens_(itens) {}

    void Entrada(const REG_LANCAMENTO_CNLC& r, uint16_t mes, uint16_t data, int32_t posicao) {
        // Account 0 never counts, on either side. When both accounts are reported, the debit item
        // is pushed as a copy, and the credit item reuses the same object with conta and lado
        // changed, so both items carry one key.
        const bool debito = contas_.ordem[r.iContaDebito] != 0 && r.iContaDebito != 0;
        const bool credito = contas_.ordem[r.iContaCredito] != 0 && r.iContaCredito != 0;
        if (!debito && !credito) {
            return;
        }
        ItemCliente item;
        item.valor = r.vValor;
        item.posicao = posicao;
        item.documento = r.lDocumento;
        item.data = data;
        item.contaDebito = r.iContaDebito;
        item.contaCredito = r.iContaCredito;
        item.historico = r.iHistorico;
        item.filial = r.iFilial;
        item.complemento = r.lComplemento;
        item.chave = Chave(r, mes);
        if (debito) {
            item.conta = r.iContaDebito;
            item.lado = 'D';
            itens_.push_back(item);
        }
        if (credito) {
            item.conta = r.iContaCredito;
            item.lado = 'C';
            itens_.push_back(std::move(item));
        }
    }

  private:
    std::string Chave(const REG_LANCAMENTO_CNLC& r, uint16_t mes) {
        const size_t codigo = r.iHistorico > 0 ? static_cast<size_t>(r.iHistorico) : 0;
        const int linha = codigo < linhas_.size() ? linhas_[codigo] : 0;
        if (linha == 0 || r.lComplemento == 0) {
            return {};
        }
        std::string bytes;
        complementos_.Le(mes, r.lComplemento, bytes);
        return ChaveDoComplemento(bytes, linha);
    }

    const ContasClientes& contas_;
    const LinhasDocumento& linhas_;
    ComplementosDoDiario& complementos_;
    std::vector<ItemCliente>& itens_;
};

}  // namespace

void LeItens(const CContextoClientes& contexto, const PeriodoLido& periodo,
             const ContasClientes& contas, const LinhasDocumento& linhas,
             ComplementosDoDiario& complementos, std::vector<ItemCliente>& itens) {
    itens.clear();
    const uint32_t primeiro = MesAnoDaData(periodo.iDataInicial);
    const uint32_t ultimo = MesAnoDaData(periodo.iDataFinal);
    Leitura leitura(contas, linhas, complementos, itens);
    for (uint32_t mes = primeiro; primeiro != 0 && mes <= ultimo; ++mes) {
        const auto iMes = static_cast<uint16_t>(mes);
        const std::vector<REG_LANCAMENTO_CNLC> registros =
            LeArquivoLancamentos(contexto.DiretorioContabil(), iMes);
        // Record 0 is never read as an entry. posicao is the record's index in its month's file,
        // and together with the month it identifies the entry.
        for (size_t n = 1; n < registros.size(); ++n) {
            const REG_LANCAMENTO_CNLC& r = registros[n];
            const uint16_t data = DataDoMesAno(r.cDia, iMes);
            // Only the last month is cut, and only by the final date, so the first month keeps its
            // days before iDataInicial.
            if (!Aceito(contexto, r) || (mes == ultimo && DataAntes(periodo.iDataFinal, data))) {
                continue;
            }
            leitura.Entrada(r, iMes, data, static_cast<int32_t>(n));
        }
    }
}

std::string ChaveDoComplemento(std::string_view complemento, int linha) {
    complemento = complemento.substr(0, complemento.find('\r'));
    // When the text has fewer than linha lines the key is empty; a linha of 1 or less keeps the
    // first line.
    for (int i = 1; i < linha; ++i) {
        const size_t fim = complemento.find('\n');
        if (fim == std::string_view::npos) {
            return {};
        }
        complemento.remove_prefix(fim + 1);
    }
    std::string chave(
        complemento.substr(0, std::min(complemento.find_first_of(" \n"), kTamanhoChave)));
    for (char& c : chave) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    // A key made only of zeros ends empty: "00-5" loses its zeros to become "-5", and the cut at
    // '-' leaves "".
    chave.erase(0, chave.find_first_not_of('0') == std::string::npos
                       ? chave.size()
                       : chave.find_first_not_of('0'));
    return chave.substr(0, chave.find('-'));
}
