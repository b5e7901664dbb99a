/*
 * Builds a made-up month for one bank account from a seed. Gerador first fills pools of customer
 * and supplier names, then Gera draws a kind of transaction on each turn and runs the method for
 * it. Every method draws its dates, amounts and names from the one splitmix64 generator. It adds
 * bank entries through Banco and treasury entries through Livro, marking those that belong
 * together with a fresh number from grupo_, while entries with no partner get -1. The loop stops
 * once the statement holds at least the requested count, and the month is then moved out of the
 * generator.
 */
#include "client/sugestoes/meses_gerados.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "foundation/dates.h"

namespace {

// splitmix64: the same numbers on every platform.
class Sorteio {
  public:
    // The seed is the starting state; each Proximo adds a fixed step to it and mixes the result,
    // so one seed always yields one sequence.
    explicit Sorteio(uint64_t semente) : estado_(semente) {}
    uint64_t Proximo() {
        uint64_t z = (estado_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // From a to b, both included.
    int Entre(int a, int b) { return a + static_cast<int>(Proximo() % (b - a + 1)); }
    // True for porCento of the 100 values of Entre(1, 100): Chance(20) holds when the draw is 1 to
    // 20.
    bool Chance(int porCento) { return Entre(1, 100) <= porCento; }
    // v must not be empty, since the index is taken modulo its size.
    template <class T>
    const T& Um(const std::vector<T>& v) {
        return v[Proximo() % v.size()];
    }

  private:
    uint64_t estado_;
};

// A customer is made of a first name and two surnames, a supplier of a trade, a brand and LTDA;
// names can repeat across the pools.
const std::vector<std::string> kNomes = {
    "MARIA",   "JOSE",    "ANA",      "JOAO",     "ANTONIO",  "FRANCISCA", "CARLOS",  "PAULO",
    "ADRIANA", "LUCAS",   "JULIANA",  "MARCOS",   "PATRICIA", "RAFAEL",    "ALINE",   "BRUNO",
    "CAMILA",  "DIEGO",   "FERNANDA", "GUSTAVO",  "HELENA",   "IGOR",      "JESSICA", "LEANDRO",
    "MARCIA",  "NATALIA", "OTAVIO",   "PRISCILA", "RODRIGO",  "SIMONE",    "TIAGO",   "VANESSA"};
const std::vector<std::string> kSobrenomes = {
    "SILVA",   "SANTOS",     "OLIVEIRA", "SOUZA",     "RODRIGUES", "FERREIRA", "ALVES",
    "PEREIRA", "LIMA",       "GOMES",    "COSTA",     "RIBEIRO",   "MARTINS",  "CARVALHO",
    "ALMEIDA", "LOPES",      "SOARES",   "FERNANDES", "VIEIRA",    "BARBOSA",  "ROCHA",
    "DIAS",    "NASCIMENTO", "ANDRADE",  "MOREIRA",   "NUNES",     "MARQUES",  "MACHADO",
    "MENDES",  "FREITAS",    "CARDOSO",  "RAMOS",     "TEIXEIRA",  "CORREIA",  "MONTEIRO"};
const std::vector<std::string> kRamos = {
    "DISTRIBUIDORA", "COMERCIAL", "INDUSTRIA",   "TRANSPORTES", "PAPELARIA",  "LATICINIOS",
    "MERCADO",       "FARMACIA",  "CONSTRUTORA", "METALURGICA", "AUTO PECAS", "GRAFICA"};
const std::vector<std::string> kMarcas = {
    "ALVORADA",    "PRIMAVERA", "IPIRANGA",  "BANDEIRANTE", "PARANA",    "SERRA AZUL", "PAU BRASIL",
    "URUPES",      "GUARANI",   "TAMOIO",    "AURORA",      "HORIZONTE", "CRUZEIRO",   "ITATIAIA",
    "MANTIQUEIRA", "JATOBA",    "ARAUCARIA", "CAPIBARIBE",  "TOCANTINS", "XINGU",      "TAPAJOS"};
// These names open the bank's settlement history in Cartao.
const std::vector<std::string> kAdquirentes = {"CIELO", "REDE", "GETNET", "STONE"};
// Fee histories for Tarifa; they only ever appear on the bank side.
const std::vector<std::string> kTarifas = {
    "TARIFA PACOTE SERVICOS", "TARIFA TED",        "TAR DOC/TED ELETRONICO", "IOF",
    "JUROS SALDO DEVEDOR",    "CESTA DE SERVICOS", "TARIFA EMISSAO EXTRATO", "TAR MANUT CONTA"};

// "Maria Souza" for "MARIA SOUZA": how people type names into the treasury.
std::string ComoSeEscreve(const std::string& nome) {
    std::string s = nome;
    bool inicio = true;
    for (char& c : s) {
        if (c == ' ') {
            inicio = true;
        } else {
            // Only A to Z after the first character of a word become lower case; the first
            // character, digits and other bytes stay as they are.
            if (!inicio && c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
            inicio = false;
        }
    }
    return s;
}

std::string Curto(std::string texto) {
    // Cuts to 49 bytes, the limit the bank side keeps; Livro stores treasury histories uncut.
    if (texto.size() > 49) {
        texto.resize(49);
    }
    return texto;
}

class Gerador {
  public:
    Gerador(uint64_t semente, uint16_t inicio, int dias, int extratos)
        : s_(semente), inicio_(inicio), dias_(dias), alvo_(extratos) {
        // At least 24 of each, more for big months: 250 entries give 250 / 6 = 41 customers and 41
        // suppliers, so payers recur across pairings.
        const int pessoas = std::max(24, extratos / 6);
        for (int i = 0; i < pessoas; ++i) {
            clientes_.push_back(s_.Um(kNomes) + " " + s_.Um(kSobrenomes) + " " +
                                s_.Um(kSobrenomes));
            fornecedores_.push_back(s_.Um(kRamos) + " " + s_.Um(kMarcas) + " LTDA");
        }
    }

    MesGerado Gera() {
        // The count is checked only between scenarios. SoNaTesouraria and Chamariz add no
        // statement entry, and PagoEmPartes adds up to three, so the statement ends with alvo_ to
        // alvo_ + 2 entries.
        while (static_cast<int>(mes_.extrato.size()) < alvo_) {
            // Cumulative bands out of 100: 1-18 PIX received, 19-32 PIX sent, 33-39 and 40-45 TED
            // in and out, 46-54 boleto, 55-67 cheque, 68-74 cheque deposit, 75-80 card, 81-83
            // wrong day, 84-86 paid in parts, 87-89 cash, 90-93 fee, 94-97 treasury only, 98-100
            // decoy.
            const int tipo = s_.Entre(1, 100);
            if (tipo <= 18) {
                Pix(true);
            } else if (tipo <= 32) {
                Pix(false);
            } else if (tipo <= 39) {
                Ted(true);
            } else if (tipo <= 45) {
                Ted(false);
            } else if (tipo <= 54) {
                Boleto();
            } else if (tipo <= 67) {
                Cheque();
            } else if (tipo <= 74) {
                DepositoDeCheques();
            } else if (tipo <= 80) {
                Cartao();
            } else if (tipo <= 83) {
                DiaErrado();
            } else if (tipo <= 86) {
                PagoEmPartes();
            } else if (tipo <= 89) {
                Dinheiro();
            } else if (tipo <= 93) {
                Tarifa();
            } else if (tipo <= 97) {
                SoNaTesouraria();
            } else {
                Chamariz();
            }
        }
        // The generator's own month is left moved-from, so each Gerador gives one month, as
        // GeraMes uses it.
        return std::move(mes_);
    }

  private:
    // Uniform over the dias days from inicio_, so dias must be at least 1; with dias 30, offsets
    // run from 0 to 29.
    uint16_t Dia() { return SomaDias(inicio_, s_.Entre(0, dias_ - 1)); }
    // Only Saturday and Sunday count as non-working. DecodificaData splits the stored date so
    // std::chrono can give its weekday.
    static bool DiaUtil(uint16_t d) {
        uint16_t dia = 0, mes = 0, ano = 0;
        DecodificaData(d, &dia, &mes, &ano);
        const std::chrono::weekday w{std::chrono::sys_days{std::chrono::year_month_day{
            std::chrono::year{ano}, std::chrono::month{mes}, std::chrono::day{dia}}}};
        return w != std::chrono::Saturday && w != std::chrono::Sunday;
    }
    // Steps one calendar day at a time but counts only working days, so a Friday plus 1 lands on
    // Monday; with n of 0, d comes back unchanged even on a weekend.
    static uint16_t DiasUteisDepois(uint16_t d, int n) {
        while (n > 0) {
            d = SomaDias(d, 1);
            n -= DiaUtil(d) ? 1 : 0;
        }
        return d;
    }
    // Amounts are in ten-thousandths. One time in five it is a round 50,00 to 6.000,00. Otherwise
    // it is log-uniform from 50 to 15.000 reais, cut to whole cents: a draw of 5000 gives 50 x
    // 300^0.5, about 866.03 reais, which is 86603 cents or 8660300.
    int64_t Valor() {
        if (s_.Chance(20)) {
            return int64_t{500000} * s_.Entre(1, 120);  // multiples of 50,00
        }
        const double reais = 50.0 * std::pow(300.0, s_.Entre(0, 10000) / 10000.0);
        return static_cast<int64_t>(reais * 100) * 100;
    }
    // Always 1000 or more, so SeparaPalavras keeps invoice numbers rather than dropping them as
    // small numbers.
    int32_t Nota() { return s_.Entre(1000, 99999); }
    void Banco(uint16_t data, int64_t valor, bool entrada, int32_t documento, std::string historico,
               int grupo) {
        mes_.extrato.push_back(
            {data, valor, entrada, documento, Curto(std::move(historico)), grupo});
    }
    void Livro(uint16_t data, int64_t valor, bool entrada, int32_t documento, std::string historico,
               int grupo) {
        mes_.tesouraria.push_back({data, valor, entrada, documento, std::move(historico), grupo});
    }
    // The same day with mesmo per cent chance, else 1 to ate days either side; Perto(d, 60, 3)
    // moves 40% of dates by up to three days.
    uint16_t Perto(uint16_t d, int mesmo, int ate) {
        return s_.Chance(mesmo) ? d
                                : SomaDias(d, s_.Chance(50) ? s_.Entre(1, ate) : -s_.Entre(1, ate));
    }

    // The bank side has no document and an upper-case history. The treasury side carries the
    // invoice number as its document and in its history, in the treasury's spelling.
    void Pix(bool recebido) {
        const int g = grupo_++;
        const uint16_t d = Dia();
        const int64_t v = Valor();
        const std::string& quem = recebido ? s_.Um(clientes_) : s_.Um(fornecedores_);
        const int32_t nf = Nota();
        Banco(d, v, recebido, 0, (recebido ? "PIX RECEBIDO " : "PIX ENVIADO ") + quem, g);
        Livro(Perto(d, 60, 3), v, recebido, nf,
              (recebido ? "Recebimento " : "Pagto ") + ComoSeEscreve(quem) + " - NF " +
                  std::to_string(nf),
              g);
    }
    void Ted(bool recebida) {
        const int g = grupo_++;
        const uint16_t d = Dia();
        const int64_t v = Valor();
        const std::string& quem = recebida ? s_.Um(clientes_) : s_.Um(fornecedores_);
        // 30% are DOC rather than TED. The treasury entry is dated 0 to 2 days before the bank's,
        // and its invoice number appears only as the document.
        const bool doc = s_.Chance(30);
        const std::string tipo = doc ? (recebida ? "DOC RECEBIDO " : "DOC ENVIADO ")
                                     : (recebida ? "TED RECEBIDA " : "TED ENVIADA ");
        Banco(d, v, recebida, 0, tipo + quem, g);
        Livro(SomaDias(d, -s_.Entre(0, 2)), v, recebida, Nota(),
              (recebida ? "Recebimento " : "Pagamento ") + ComoSeEscreve(quem), g);
    }
    void Boleto() {
        const int g = grupo_++;
        const uint16_t d = Dia();
        const int64_t v = Valor();
        const std::string& quem = s_.Um(fornecedores_);
        const int32_t nf = Nota();
        // The bank document is a random six-digit number unrelated to the invoice nf, so documents
        // never match here.
        Banco(d, v, false, s_.Entre(100000, 999999), "PAGTO BOLETO " + quem, g);
        Livro(Perto(d, 80, 1), v, false, nf,
              "Pagto " + ComoSeEscreve(quem) + " NF " + std::to_string(nf), g);
    }
    void Cheque() {
        const int g = grupo_++;
        const uint16_t d = Dia();
        const int64_t v = Valor();
        // Cheque numbers run up from 850 across the month, each used once.
        const int32_t numero = proximoCheque_++;
        char historico[64];
        std::snprintf(historico, sizeof historico, "CHEQUE COMPENSADO N %06d", numero);
        // Half the bank entries hold the number only inside the history, with document 0; the
        // others give it as the document under a generic history. Clearing comes 1 to 5 working
        // days after the issue date the treasury keeps.
        const bool soNoHistorico = s_.Chance(50);
        Banco(DiasUteisDepois(d, s_.Entre(1, 5)), v, false, soNoHistorico ? 0 : numero,
              soNoHistorico ? historico : "CHEQUE COMPENSADO", g);
        Livro(
            d, v, false, numero,
            "Pagto " + ComoSeEscreve(s_.Um(fornecedores_)) + " - cheque " + std::to_string(numero),
            g);
    }
    void DepositoDeCheques() {
        const int g = grupo_++;
        const uint16_t d = Dia();
        const int n = s_.Entre(2, 3);
        int64_t soma = 0;
        for (int i = 0; i < n; ++i) {
            // Each cheque is a quarter of an amount floored to whole cents: 8660300 / 400 = 21650,
            // times 100 is 2165000, or 216,50.
            const int64_t v = Valor() / 400 * 100;
            soma += v;
            Livro(d, v, true, 0, "Recebimento cheque " + ComoSeEscreve(s_.Um(clientes_)), g);
        }
        // One bank deposit of the sum, on the same or the next working day, with a document the
        // treasury cheques never carry.
        Banco(DiasUteisDepois(d, s_.Entre(0, 1)), soma, true, s_.Entre(1, 999),
              s_.Chance(50) ? "DEPOSITO CHEQUE" : "DEP CHEQUE BCO 24H", g);
    }
    void Cartao() {
        const int g = grupo_++;
        const uint16_t d = Dia();
        const int64_t bruto = Valor() * 2;
        const std::string& adquirente = s_.Um(kAdquirentes);
        // The fee is 2.00% to 4.00%, floored to whole cents. For example, gross 17320600 at 300
        // gives 519618, then 519600, so net is 16801000.
        const int64_t liquido = bruto - bruto * s_.Entre(200, 400) / 10000 / 100 * 100;
        uint16_t dia = 0, mes = 0;
        DecodificaData(d, &dia, &mes, nullptr);
        char venda[32];
        // The day and month of the sale end the treasury history, as in " 05/06".
        std::snprintf(venda, sizeof venda, " %02u/%02u", dia, mes);
        Livro(d, bruto, true, 0, "Vendas cartão " + ComoSeEscreve(adquirente) + venda, g);
        Banco(DiasUteisDepois(d, s_.Entre(1, 2)), liquido, true, 0, adquirente + " VENDAS CREDITO",
              g);
    }
    void DiaErrado() {
        const int g = grupo_++;
        const uint16_t d = Dia();
        const int64_t v = Valor();
        const bool recebida = s_.Chance(50);
        const std::string& quem = recebida ? s_.Um(clientes_) : s_.Um(fornecedores_);
        Banco(d, v, recebida, 0, (recebida ? "TED RECEBIDA " : "TRANSF ENVIADA ") + quem, g);
        // The treasury date is 5 to 20 days off either way, well beyond other scenarios, and
        // neither side carries a document.
        Livro(SomaDias(d, s_.Chance(50) ? s_.Entre(5, 20) : -s_.Entre(5, 20)), v, recebida, 0,
              (recebida ? "Transferência de " : "Transferência para ") + ComoSeEscreve(quem), g);
    }
    void PagoEmPartes() {
        const int g = grupo_++;
        const uint16_t d = Dia();
        const int n = s_.Entre(2, 3);
        const std::string& quem = s_.Um(fornecedores_);
        int64_t soma = 0;
        for (int i = 0; i < n; ++i) {
            // Two or three debits of about a third of an amount each, in whole cents, on the day
            // or the next; the treasury books one payment of their sum on the first day.
            const int64_t v = Valor() / 300 * 100;
            soma += v;
            Banco(SomaDias(d, s_.Entre(0, 1)), v, false, 0, "PIX ENVIADO " + quem, g);
        }
        const int32_t nf = Nota();
        Livro(d, soma, false, nf, "Pagto " + ComoSeEscreve(quem) + " NF " + std::to_string(nf), g);
    }
    void Dinheiro() {
        const int g = grupo_++;
        const uint16_t d = Dia();
        const int64_t v = Valor();
        Banco(d, v, true, 0, "DEPOSITO EM DINHEIRO", g);
        // No names on either side; the treasury books the cash on the same day or the day before.
        Livro(SomaDias(d, -s_.Entre(0, 1)), v, true, 0, "Depósito de vendas à vista", g);
    }
    void Tarifa() {
        // 5,90 to 89,00 in ten-thousandths (590 x 100 = 59000), with group -1 because the treasury
        // has no partner.
        Banco(Dia(), int64_t{100} * s_.Entre(590, 8900), false, 0, s_.Um(kTarifas), -1);
    }
    void SoNaTesouraria() {
        // 40% are receipts; date and amount are free draws, with group -1 because the bank has no
        // partner.
        const bool entrada = s_.Chance(40);
        const std::string& quem = entrada ? s_.Um(clientes_) : s_.Um(fornecedores_);
        const int32_t nf = Nota();
        Livro(Dia(), Valor(), entrada, nf,
              (entrada ? "Recebimento " : "Pagto ") + ComoSeEscreve(quem) + " NF " +
                  std::to_string(nf),
              -1);
    }
    // A treasury entry of another payer with the amount of a statement entry already made,
    // dated near it (or a month away).
    void Chamariz() {
        // With no statement entry yet there is nothing to copy; the turn's draw is spent and Gera
        // draws again.
        if (mes_.extrato.empty()) {
            return;
        }
        // alvo refers into extrato, which stays in place because this method only appends to
        // tesouraria; any earlier entry can be chosen, fees included.
        const LancamentoGerado& alvo = mes_.extrato[s_.Proximo() % mes_.extrato.size()];
        const bool longe = s_.Chance(30);
        // 30% land 28 to 35 days away and the rest 1 to 4 days, before or after by a coin toss.
        const int dias = longe ? s_.Entre(28, 35) : s_.Entre(1, 4);
        const std::string& quem = alvo.entrada ? s_.Um(clientes_) : s_.Um(fornecedores_);
        const int32_t nf = Nota();
        Livro(SomaDias(alvo.data, s_.Chance(50) ? dias : -dias), alvo.valor, alvo.entrada, nf,
              (alvo.entrada ? "Recebimento " : "Pagto ") + ComoSeEscreve(quem) + " NF " +
                  std::to_string(nf),
              -1);
    }

    // Every draw of the month comes from this one generator, so the order of the draws decides the
    // result.
    Sorteio s_;
    uint16_t inicio_;
    int dias_;
    int alvo_;
    std::vector<std::string> clientes_;
    std::vector<std::string> fornecedores_;
    MesGerado mes_;
    // Each paired scenario takes the next number, so groups run 0, 1, 2 and so on.
    int grupo_ = 0;
    int32_t proximoCheque_ = 850;
};

}  // namespace

// Builds a temporary generator and takes its only month.
MesGerado GeraMes(uint64_t semente, uint16_t inicio, int dias, int extratos) {
    return Gerador(semente, inicio, dias, extratos).Gera();
}
