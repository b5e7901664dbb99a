// CMestreBase: the module's master record of a company (CLMESTRE.DAT, one 512-byte record made by
// the suite's company set-up, never created here) and its automatic-posting rules (CLProTes.DAT,
// 58-byte records, rule k in record k).
//
// Inicializa reads the company's "DF" and "CL" folders itself and answers 1 when the company key
// or either value is missing; without a "CL" folder no file is touched and the file operations
// answer 16217. Le, Grava, GravaFormatoData and GravaHisCCF answer 0 or a bare record-file code
// (an opening code from 1 to 4 as 14); a master record file shorter than 512 bytes gives 16021
// and is never written. The rule operations answer HRESULTs; a rules file whose length is not a
// whole number of records gives 0x80040000 | 16098 and is left as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/hresult.h"
#include "foundation/profiler.h"
#include "server/host/typelib/records_settings.h"
#include "server/storage/record_file.h"

class CMestreBase {
  public:
    HRESULT Inicializa(const std::string& bsNome, uint16_t iUsuario, int32_t lNumeroSessao);
    HRESULT Finaliza();

    HRESULT Le(_REG_MESTRE* RegMes);
    // Replaces the whole record.
    HRESULT Grava(const _REG_MESTRE& regMestre);
    HRESULT GravaFormatoData(uint8_t cFormatoData);
    // Sets the four history tables (entries 0-49 in the first blocks, 50-79 in the "2" blocks);
    // every other field keeps its stored value.
    HRESULT GravaHisCCF(const _REG_CONC_CLI_FOR_PS* RegCCF);

    // Replaces the rules file with the iQtde elements; element 0 becomes the zero record and is
    // never read back, so n rules travel as n + 1 elements.
    HRESULT GravaPropTesBan(uint16_t iQtde, const _REG_PROP_CONC_TESBAN_PS* RegMovimentos);
    // Number of rules; 0 and S_OK when the file cannot be opened.
    HRESULT BuscaQuantProTesBan(uint16_t* iQtdTesBan);
    // The first iQtde rules, brought up to the current form; a file in an older form is rewritten
    // in the current one. S_OK with nothing written when the file cannot be opened.
    HRESULT BuscaRegistrosTesBan(uint16_t iQtde, _REG_PROP_CONC_TESBAN_PS* RegMovimentos);

    // This module's data folder and the shared financial data folder, ending in "/".
    const std::string& Diretorio() const { return m_sDiretorio; }
    const std::string& DiretorioFinanceiro() const { return m_sDiretorioFinanceiro; }

    void DefineRastreio(CTimer* timer) { m_pTimer = timer; }

  private:
    int AbreMestre(CArquivoDados& arquivo, char modo) const;
    // Reads the record for writing, changes it and writes it back; a bare code.
    HRESULT AlteraMestre(const std::function<void(_REG_MESTRE&)>& altera);
    std::string CaminhoRegras() const;
    int GravaRegras(const _REG_PROP_CONC_TESBAN_PS* elementos, size_t quantidade);

    std::string m_sNomeEmpresa;
    std::string m_sDiretorio;
    std::string m_sDiretorioFinanceiro;
    uint16_t m_iUsuario = 0;
    int32_t m_lNumeroSessao = 0;
    CTimer* m_pTimer = nullptr;
};
