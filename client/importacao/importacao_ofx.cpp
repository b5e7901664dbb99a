/*
 * Turns parsed OFX statements into entries for an import's destination and decides which
 * statements belong to the chosen account. A transaction's date, amount, sign, document and
 * description are read into one record, and the reason for any refusal goes with it. Bank, agency
 * and account are compared with a registered account, allowing a check digit on one side only and
 * an account number written after its agency. Delivery first marks each statement as accepted or
 * not and may ask the person once about a file of another account. Then it hands every transaction
 * to the destination in file order, reporting progress as it goes.
 */
#include "client/importacao/importacao_ofx.h"

#include <algorithm>

#include "client/importacao/campos.h"
#include "client/importacao/caracteres_controle.h"
#include "client/importacao/elementos_ofx.h"
#include "client/importacao/numeros.h"
#include "client/importacao/valor_importado.h"
#include "foundation/hive_format.h"
#include "foundation/text.h"

namespace {

// Digits of a document number the entry keeps.
constexpr size_t kDigitosDocumento = 9;
// Transaction types whose positive amounts are debits.
constexpr std::string_view kTiposDebito[] = {"DEBIT",   "FEE",  "SRVCHG",     "CHECK",
                                             "PAYMENT", "CASH", "DIRECTDEBIT"};

// True when the type matches any listed debit type under MesmoNome.
bool TipoDebito(std::string_view tipo) {
    return std::any_of(std::begin(kTiposDebito), std::end(kTiposDebito),
                       [tipo](std::string_view t) { return MesmoNome(tipo, t); });
}

// Trims blanks, drops leading zeros and keeps the last nine digits: "0001234567890" becomes
// "1234567890", then "234567890". The std::min keeps an all-zero text from overrunning; it is left
// empty.
int32_t Documento(std::string_view valor) {
    std::string_view numero = SemBrancos(valor);
    numero.remove_prefix(std::min(numero.find_first_not_of('0'), numero.size()));
    if (numero.size() > kDigitosDocumento) {
        numero.remove_prefix(numero.size() - kDigitosDocumento);
    }
    return NumeroDocumento(NumeroInicial(numero));
}

// The three numbers that name an account, for comparing two accounts of the file.
struct NumerosConta {
    std::string banco;
    std::string agencia;
    std::string conta;
    bool operator==(const NumerosConta&) const = default;
};

// Used only to tell whether two accounts named in the file are the same one.
NumerosConta Numeros(const ContaOfx& c) {
    return {NumeroDosDigitos(c.banco), NumeroDosDigitos(c.agencia), NumeroDosDigitos(c.conta)};
}

// Kept in Windows-1252, like the whole description, which also goes as the detail of a refused
// entry.
const std::string kAgencia = Utf8ParaCp1252("\", Agência \"");

// Banco "0001", Agência "3064-2", C/C "12345-6" (Windows-1252).
std::string DescreveConta(std::string_view banco, std::string_view agencia,
                          std::string_view conta) {
    return "Banco \"" + std::string(banco) + kAgencia + std::string(agencia) + "\", C/C \"" +
           std::string(conta) + "\"";
}

// The question is UTF-8, so each Windows-1252 description is converted back; the chosen account is
// shown only when there is one.
std::string PerguntaOutraConta(const ContaOfx& ofx, const ContaBancaria* escolhida) {
    std::string texto = "O arquivo é o extrato da conta " +
                        Cp1252ParaUtf8(DescreveConta(ofx.banco, ofx.agencia, ofx.conta)) +
                        ", que não é a conta escolhida";
    if (escolhida) {
        texto +=
            " (" +
            Cp1252ParaUtf8(DescreveConta(escolhida->banco, escolhida->agencia, escolhida->numero)) +
            ")";
    }
    return texto + ". Importar os lançamentos na conta escolhida mesmo assim?";
}

const std::string kSemFim = Utf8ParaCp1252("o arquivo termina antes do fim da transação");

}  // namespace

LancamentoLido LancamentoDaTransacao(const TransacaoOfx& t) {
    LancamentoLido lido;
    lido.numero = t.numero;
    lido.origem = t.texto;
    lido.identificador = SemBrancos(t.identificador);
    tagREGEXT_BANPS& r = lido.registro;
    // YYYYMMDD, perhaps followed by the time and the zone.
    const std::string_view dia = SemBrancos(t.data).substr(0, 8);
    if (dia.size() == 8 && SoDigitos(dia)) {
        CopiaTexto(r.Data, MontaData(dia.substr(6, 2), dia.substr(4, 2), dia.substr(0, 4)));
    }
    // An unreadable amount marks the refusal, but the record is still filled and delivered.
    const ValorLido valor = LeValor(t.valor, RegraValor::Ofx);
    if (valor.erro != ErroValor::Nenhum) {
        lido.recusa = MotivoRecusa::ValorInvalido;
        lido.detalhe = DescreveErroValor(t.valor, valor.erro);
    }
    r.Valor = valor.valor;
    // '-' when the amount carried a minus or the type is a debit: "-50.00" typed CREDIT gives '-',
    // and so does "50.00" typed FEE.
    r.Natureza = valor.sinal == '-' || TipoDebito(SemBrancos(t.tipo)) ? '-' : '+';
    r.Documento = Documento(t.documento);
    // A description that runs over a line end keeps a blank there; a character reference never
    // brings a control character in.
    const std::string_view descricao = t.temMemo ? t.memo : t.nome;
    CopiaTexto(r.cHistBco, SemControle(descricao.find('&') == std::string_view::npos
                                           ? std::string(descricao)
                                           : DecodificaEntidades(descricao)));
    // An unfinished transaction's refusal replaces an amount refusal; only finished ones get the
    // control-character check on their text.
    if (!t.completa) {
        lido.recusa = MotivoRecusa::TransacaoIncompleta;
        lido.detalhe = kSemFim;
    } else {
        RecusaControle(t.texto, lido, true);
    }
    return lido;
}

namespace {

// An agency or bank code split at its check digit: the number before the last "-" and the digits
// after it (none without a "-").
struct NumeroComDigito {
    std::string numero;
    std::string digito;
};

// Splits at the last hyphen: "3064-2" gives "3064" with digit "2", "12-3-4" gives "12-3" with "4",
// and "3064" gives no digit.
NumeroComDigito SeparaDigito(std::string_view texto) {
    const size_t hifen = texto.rfind('-');
    if (hifen == std::string_view::npos) {
        return {NumeroDosDigitos(texto), {}};
    }
    return {NumeroDosDigitos(texto.substr(0, hifen)), ApenasDigitos(texto.substr(hifen + 1))};
}

// Failing a match of all digits, the numbers before the check digit must match, and the digits
// must be equal or one side must have none. So "3064" matches "3064-2", but "3064-1" does not.
bool MesmaAgencia(std::string_view arquivo, std::string_view cadastro) {
    if (NumeroDosDigitos(arquivo) == NumeroDosDigitos(cadastro)) {
        return true;
    }
    const NumeroComDigito a = SeparaDigito(arquivo);
    const NumeroComDigito c = SeparaDigito(cadastro);
    return a.numero == c.numero && (a.digito.empty() || c.digito.empty() || a.digito == c.digito);
}

// The registered code, without its check digit, is compared with the file's digits, with the
// file's number before its hyphen, or, for a file code of exactly four digits, with its first
// three: a file "0019" matches a registered "001".
bool MesmoBanco(std::string_view arquivo, std::string_view cadastro) {
    const std::string codigo = SeparaDigito(cadastro).numero;
    const std::string digitos = ApenasDigitos(SemBrancos(arquivo));
    return NumeroDosDigitos(arquivo) == codigo || SeparaDigito(arquivo).numero == codigo ||
           (digitos.size() == 4 &&
            NumeroDosDigitos(std::string_view(digitos).substr(0, 3)) == codigo);
}

}  // namespace

// A file without a bank skips the bank test. With an agency, both agency and number must match.
// Without one, the file's account may also be the registered agency's digits followed by the
// account's: agency "1234-5" and number "12345-6" match a file account of "12345123456".
bool MesmaConta(const ContaOfx& ofx, const ContaBancaria& conta) {
    if (!ofx.banco.empty() && !MesmoBanco(ofx.banco, conta.banco)) {
        return false;
    }
    const std::string numero = NumeroDosDigitos(ofx.conta);
    if (!ofx.agencia.empty()) {
        return MesmaAgencia(ofx.agencia, conta.agencia) && numero == NumeroDosDigitos(conta.numero);
    }
    return numero == NumeroDosDigitos(conta.numero) ||
           numero == NumeroDosDigitos(ApenasDigitos(conta.agencia) + ApenasDigitos(conta.numero));
}

EntregaOfx EntregaTransacoes(const ArquivoOfx& arquivo, const ContaBancaria* escolhida,
                             IInteracaoImportacao& interacao, IDestinoLeitura& destino) {
    // Which statements give entries: those that name no account, and those of the chosen one.
    std::vector<bool> aceito;
    const ContaOfx* outra = nullptr;
    bool umaSoOutra = true;
    bool algumaEscolhida = false;
    for (const ExtratoOfx& extrato : arquivo.extratos) {
        const bool identificada = extrato.conta.Identificada();
        const bool daEscolhida = identificada && escolhida && MesmaConta(extrato.conta, *escolhida);
        aceito.push_back(!identificada || daEscolhida);
        algumaEscolhida = algumaEscolhida || daEscolhida;
        // `outra` keeps the first other account; umaSoOutra turns false once a later one names
        // different numbers.
        if (identificada && !daEscolhida) {
            umaSoOutra = umaSoOutra && (!outra || Numeros(*outra) == Numeros(extrato.conta));
            outra = outra ? outra : &extrato.conta;
        }
    }
    // Asks only when no statement is the chosen account's and all identified ones name one other
    // account. A no returns before any entry is delivered; a yes accepts every statement.
    if (outra && !algumaEscolhida && umaSoOutra) {
        if (!interacao.ConfirmaOutraConta({"Importação", PerguntaOutraConta(*outra, escolhida)})) {
            return EntregaOfx::ContaRecusada;
        }
        std::fill(aceito.begin(), aceito.end(), true);
    }

    // Progress starts at zero of all transactions and is then given at each transaction number
    // that is a multiple of kIntervaloProgresso.
    interacao.Progresso(0, arquivo.transacoes);
    for (size_t i = 0; i < arquivo.extratos.size(); ++i) {
        const ExtratoOfx& extrato = arquivo.extratos[i];
        const std::string conta =
            DescreveConta(extrato.conta.banco, extrato.conta.agencia, extrato.conta.conta);
        for (const TransacaoOfx& transacao : extrato.transacoes) {
            LancamentoLido lido = LancamentoDaTransacao(transacao);
            // A statement's transactions are still delivered when it is not accepted, refused as
            // another account's with its description. That replaces any reason set while reading
            // the transaction.
            if (!aceito[i]) {
                lido.recusa = MotivoRecusa::OutraConta;
                lido.detalhe = conta;
            }
            destino.Lancamento(lido);
            if (transacao.numero % kIntervaloProgresso == 0) {
                interacao.Progresso(transacao.numero, arquivo.transacoes);
            }
        }
    }
    return EntregaOfx::Entregue;
}
