/*
 * Turns Febraban 240 statement lines into entries for the import. PreparaContasFebraban runs once
 * before the first line and turns the company's bank accounts into lookup tables keyed by bank,
 * agency and account written as plain numbers. LeitorFebraban keeps a reference to those tables,
 * so they must outlive it. For each detail record, Le resolves the account and branch, fills a
 * tagREGEXT_BANPS and hands one LancamentoLido to the destination, refused or not. The reader also
 * remembers the last statement it selected on the server, so that consecutive lines of one account
 * select it only once.
 */
#include "client/importacao/leitor_febraban.h"

#include <algorithm>

#include "client/importacao/campos.h"
#include "client/importacao/caracteres_controle.h"
#include "client/importacao/numeros.h"
#include "client/importacao/valor_importado.h"
#include "foundation/text.h"

namespace {

// Zero-based positions and sizes of the fields of a detail record.
constexpr size_t kTipoRegistro = 7;
constexpr char kDetalhe = '3';
// Zero-based, so each field starts one before the 1-based position of the layout: kValor 150 is
// position 151 and kNatureza 168 is position 169.
constexpr size_t kBanco = 0, kTamanhoBanco = 3;
constexpr size_t kAgencia = 52, kTamanhoAgencia = 6;
constexpr size_t kConta = 58, kTamanhoConta = 13;
constexpr size_t kDia = 142, kMes = 144, kAno = 146, kTamanhoAno = 4;
constexpr size_t kValor = 150, kTamanhoValor = 18;
constexpr size_t kNatureza = 168;
constexpr size_t kCategoria = 169, kTamanhoCategoria = 3;
constexpr size_t kHistorico = 176, kTamanhoHistorico = 25;
constexpr size_t kDocumento = 201, kTamanhoDocumento = 39;

// Banco: "1", Agência: "23", C/C: "4" (Windows-1252).
const std::string kTextoAgencia = Utf8ParaCp1252("\", Agência: \"");

// The text is in Windows-1252, because the agency label is converted once at startup; the numbers
// are those of the key, so a file's "033" shows as "33".
std::string DescreveConta(const ChaveContaFebraban& chave) {
    return "Banco: \"" + chave.banco + kTextoAgencia + chave.agencia + "\", C/C: \"" + chave.conta +
           "\"";
}

}  // namespace

// The account and branch tables are filled in one pass over the listed accounts. The import's own
// branch, when it names one, is the only branch in `filiais`, and `filialPorConta` then stays
// empty.
ContasFebraban PreparaContasFebraban(IContasBancarias& contas, uint16_t filialPedido,
                                     IInteracaoImportacao& interacao) {
    ContasFebraban resultado;
    std::vector<ContaBancaria> lista;
    // A failure is reported with code and group 0.
    if (HRESULT hr = contas.ListaContas(&lista); FAILED(hr)) {
        interacao.InformaErroServidor(hr, 0, 0);
        // Whatever the failed call may have put in the list is dropped, so that the import sees no
        // account and refuses every detail record as not registered.
        lista.clear();
    }
    if (filialPedido != 0) {
        resultado.filiais.push_back(filialPedido);
    }
    for (const ContaBancaria& conta : lista) {
        // Registered texts such as "001", "1234-5" and "12345-6" become {"1", "12345", "123456"},
        // the same form Le builds from the fixed-width fields of a line.
        const ChaveContaFebraban chave{NumeroDosDigitos(conta.banco),
                                       NumeroDosDigitos(conta.agencia),
                                       NumeroDosDigitos(conta.numero)};
        // A later account with the same key overwrites the earlier one.
        resultado.contaPorChave[chave] = conta.conta;
        // Only the low 16 bits are kept: account 70007 becomes 4471.
        resultado.contas.push_back(static_cast<uint16_t>(conta.conta));
        // Only the first branch of each account is used: branches {3, 1} give 3.
        if (filialPedido == 0 && !conta.filiais.empty()) {
            const uint16_t filial = conta.filiais.front();
            resultado.filialPorConta[conta.conta] = filial;
            // Each distinct branch is added once, in the order the accounts give them.
            if (std::find(resultado.filiais.begin(), resultado.filiais.end(), filial) ==
                resultado.filiais.end()) {
                resultado.filiais.push_back(filial);
            }
        }
    }
    return resultado;
}

LeitorFebraban::LeitorFebraban(const ContasFebraban& contas, uint16_t filialPedido,
                               ITQCL_Extrato& extrato, IInteracaoImportacao& interacao)
    : contas_(contas), filialPedido_(filialPedido), extrato_(extrato), interacao_(interacao) {}

void LeitorFebraban::Le(uint64_t numero, std::string_view linha, IDestinoLeitura& destino) {
    // Length checks use the line without its trailing blanks, so a detail record may leave out the
    // blanks after its last field.
    const std::string_view copia = SemBrancosFinais(linha);
    // A control byte where the record type is written may hide a detail record.
    if (copia.size() <= kTipoRegistro || (copia[kTipoRegistro] != kDetalhe &&
                                          PosicaoControle(copia.substr(kTipoRegistro, 1)) != 0)) {
        return;
    }
    LancamentoLido lido;
    lido.numero = numero;
    lido.origem = linha;
    // Control bytes are checked on the whole line, before its length. A refused line still gives
    // its number and text for the errors file.
    if (RecusaControle(linha, lido)) {
        destino.Lancamento(lido);
        return;
    }
    // A detail record cut before its amount and its nature is not an entry; the blanks after
    // them may be left out.
    if (copia.size() <= kNatureza) {
        lido.recusa = MotivoRecusa::LinhaIncompleta;
        lido.detalhe = Utf8ParaCp1252("a linha termina na posição " + std::to_string(copia.size()) +
                                      ", antes do fim do valor e da natureza (posição 169)");
        destino.Lancamento(lido);
        return;
    }
    // NumeroInicial puts the file's zero-padded fields in the key form: "0000000123456" matches a
    // registered "12345-6".
    const ChaveContaFebraban chave{NumeroInicial(Trecho(copia, kBanco, kTamanhoBanco)),
                                   NumeroInicial(Trecho(copia, kAgencia, kTamanhoAgencia)),
                                   NumeroInicial(Trecho(copia, kConta, kTamanhoConta))};
    const auto conta = contas_.contaPorChave.find(chave);
    // An account whose 16-bit number is 0 (for example 65536) cannot be stored and counts as not
    // registered.
    if (conta == contas_.contaPorChave.end() || static_cast<uint16_t>(conta->second) == 0) {
        lido.recusa = MotivoRecusa::ContaNaoCadastrada;
        lido.detalhe = DescreveConta(chave);
        destino.Lancamento(lido);
        return;
    }
    tagREGEXT_BANPS& registro = lido.registro;
    registro.iConta = static_cast<uint16_t>(conta->second);
    registro.iFilial = filialPedido_;
    // With no branch chosen, the branch is the first one of the account found by
    // PreparaContasFebraban.
    if (filialPedido_ == 0) {
        const auto filial = contas_.filialPorConta.find(conta->second);
        if (filial == contas_.filialPorConta.end()) {
            lido.recusa = MotivoRecusa::FilialNaoInformada;
            lido.detalhe = DescreveConta(chave) + ".";
            destino.Lancamento(lido);
            return;
        }
        registro.iFilial = filial->second;
    }
    // The file's DDMMYYYY becomes the date text: "18062010" gives "18/06/2010".
    CopiaTexto(registro.Data, MontaData(Trecho(copia, kDia, 2), Trecho(copia, kMes, 2),
                                        Trecho(copia, kAno, kTamanhoAno)));
    CopiaTexto(registro.cCodigoMvtoBco, Trecho(copia, kCategoria, kTamanhoCategoria));
    CopiaTexto(registro.cHistBco, SemControle(Trecho(copia, kHistorico, kTamanhoHistorico)));
    registro.Documento =
        NumeroDocumento(NumeroInicial(Trecho(copia, kDocumento, kTamanhoDocumento)));
    const std::string_view textoValor = Trecho(copia, kValor, kTamanhoValor);
    const ValorLido valor = LeValor(textoValor, RegraValor::Texto);
    // A value refusal does not return: the other fields are still filled, and a failed statement
    // selection below replaces this reason. A valid but signed value is reported as non-numeric.
    if (valor.erro != ErroValor::Nenhum || valor.sinal != 0) {
        lido.recusa = MotivoRecusa::ValorInvalido;
        lido.detalhe = DescreveErroValor(
            textoValor, valor.erro == ErroValor::Nenhum ? ErroValor::NaoNumerico : valor.erro);
    }
    registro.Valor = valor.valor;
    // Only 'D' is a debit; any other byte, a blank included, is a credit.
    registro.Natureza = Trecho(copia, kNatureza, 1) == "D" ? '-' : '+';
    if (HRESULT hr = SelecionaExtrato(registro.iConta, registro.iFilial); FAILED(hr)) {
        lido.recusa = MotivoRecusa::ExtratoNaoSelecionado;
        lido.detalhe = CodigoHexa(hr);
    }
    destino.Lancamento(lido);
}

HRESULT LeitorFebraban::SelecionaExtrato(uint16_t conta, uint16_t filial) {
    // The cache holds only after a successful selection. After a failure `selecionado_` is false,
    // so the next line of the same account tries again.
    if (selecionado_ && conta == contaSelecionada_ && filial == filialSelecionada_) {
        return S_OK;
    }
    const HRESULT hr = extrato_.InicializaExtrato(conta, filial);
    selecionado_ = SUCCEEDED(hr);
    contaSelecionada_ = conta;
    filialSelecionada_ = filial;
    // The person is told of a selection failure once per reader, though every affected line is
    // refused.
    if (FAILED(hr) && !falhaInformada_) {
        falhaInformada_ = true;
        interacao_.InformaErroServidor(hr, 0, 0);
    }
    return hr;
}
