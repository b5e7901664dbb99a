/*
 * Before an entry is changed by its record number, confirms that the record stored at that number
 * is still the entry the grid shows, and words the refusal when it is not. ConfereLancamento
 * selects the statement, reads the record, and hands both copies to MesmoLancamento to compare.
 */
#include "client/razuda/extratos/lancamento_conferido.h"

#include <QString>

#include "client/razuda/app/mensagens_qt.h"

namespace {

// A deleted record never matches, whatever its fields hold. Posicao is not compared because it was
// the key used to read the record.
bool MesmoLancamento(const tagREGEXT_BANPS& lido, const tagREGEXT_BANPS& mostrado) {
    return lido.Excluido == 0 && DataDoLancamento(lido) == DataDoLancamento(mostrado) &&
           lido.Valor.int64 == mostrado.Valor.int64 && lido.Natureza == mostrado.Natureza &&
           lido.Documento == mostrado.Documento && lido.DocGrupo == mostrado.DocGrupo;
}

}  // namespace

HRESULT ConfereLancamento(ITQCL_Extrato& extrato, uint16_t filial, uint16_t conta,
                          const tagREGEXT_BANPS& mostrado, bool* confere) {
    *confere = false;
    // A zero position, branch or account cannot name a stored record, so the answer is "does not
    // match" with S_OK rather than an error.
    if (mostrado.Posicao == 0 || filial == 0 || conta == 0) {
        return S_OK;
    }
    // Le reads from whichever statement the last call selected, so this selection must come first.
    if (const HRESULT hr = extrato.InicializaExtrato(conta, filial); FAILED(hr)) {
        return hr;
    }
    tagREGEXT_BANPS lido{};
    if (const HRESULT hr = extrato.Le(static_cast<int32_t>(mostrado.Posicao), &lido); FAILED(hr)) {
        return hr;
    }
    *confere = MesmoLancamento(lido, mostrado);
    return S_OK;
}

void AvisaLancamentoDiferente(uint16_t filial, uint16_t conta, const tagREGEXT_BANPS& mostrado) {
    // %1, %2 and %3 are filled in turn with the branch, the account and the record position.
    MostraAviso(QStringLiteral("O lançamento mostrado não confere com o gravado no extrato "
                               "(filial %1, conta %2, registro %3): nada foi alterado.\n\n"
                               "Pressione F5 (Atualizar) para ver o extrato como está gravado.")
                    .arg(filial)
                    .arg(conta)
                    .arg(mostrado.Posicao));
}
