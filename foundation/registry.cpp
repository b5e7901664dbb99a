/*
 * Maps a root and key to a path inside a hive file, picks the file for each root, and reads or
 * changes keys and values by loading that file on every call. CRegistro keeps only whether it is
 * open, whether it may write, its root and the key's full path. Each read parses the file again
 * through ArquivoHive::Le, and each write goes through ArquivoHive::Altera with a lambda that
 * edits the parsed content. A key that another object or process deletes or changes after Abre
 * shows up as such on the next call. Failures return the registry error codes and leave the reason
 * in erro_.
 */
#include "foundation/registry.h"

#include <cstdlib>

namespace {

// Classes shares the machine name, so HKEY_CLASSES_ROOT keys sit under HKEY_LOCAL_MACHINE in the
// same file.
std::string RaizDoArquivo(Raiz raiz) {
    return raiz == Raiz::UsuarioAtual ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
}

std::string Ambiente(const char* nome) {
    const char* valor = std::getenv(nome);
    return valor ? valor : "";
}

// Key and value names stand on one line of the hive file, so they cannot hold a line break.
bool TemQuebraDeLinha(std::string_view nome) {
    return nome.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

std::string CaminhoNoHive(Raiz raiz, std::string_view chave) {
    std::string caminho = RaizDoArquivo(raiz) + "\\";
    // With this prefix, Classes plus "Rivedu.Extrato" becomes
    // HKEY_LOCAL_MACHINE\SOFTWARE\Classes\Rivedu.Extrato, the same key that a machine read of
    // SOFTWARE\Classes\Rivedu.Extrato finds.
    if (raiz == Raiz::Classes) {
        caminho += "SOFTWARE\\Classes\\";
    }
    return NormalizaCaminho(caminho + std::string(chave));
}

// An environment override wins when it is set and not empty. Otherwise the user hive follows
// XDG_CONFIG_HOME, then HOME/.config. Classes falls through to the machine file.
std::string CaminhoHive(Raiz raiz) {
    if (raiz == Raiz::UsuarioAtual) {
        if (auto v = Ambiente("VOZ_REGISTRY_USER"); !v.empty()) {
            return v;
        }
        std::string config = Ambiente("XDG_CONFIG_HOME");
        if (config.empty()) {
            config = Ambiente("HOME") + "/.config";
        }
        return config + "/vozerovire/user.reg";
    }
    if (auto v = Ambiente("VOZ_REGISTRY_MACHINE"); !v.empty()) {
        return v;
    }
    return "/etc/vozerovire/machine.reg";
}

bool SeparaChaveCompleta(std::string_view completa, Raiz* raiz, std::string* chave) {
    const std::string normal = NormalizaCaminho(completa);
    // With no backslash, barra is npos and substr keeps the whole string, so "HKCR" is a bare root
    // and its key comes out empty.
    const size_t barra = normal.find('\\');
    const std::string_view nome = std::string_view(normal).substr(0, barra);
    // MesmoNome makes the root name case-insensitive, so "hkey_current_user\X" is accepted.
    if (MesmoNome(nome, "HKEY_LOCAL_MACHINE") || MesmoNome(nome, "HKLM")) {
        *raiz = Raiz::MaquinaLocal;
    } else if (MesmoNome(nome, "HKEY_CURRENT_USER") || MesmoNome(nome, "HKCU")) {
        *raiz = Raiz::UsuarioAtual;
    } else if (MesmoNome(nome, "HKEY_CLASSES_ROOT") || MesmoNome(nome, "HKCR")) {
        *raiz = Raiz::Classes;
    } else {
        // raiz and chave are left untouched when the root is unknown.
        return false;
    }
    *chave = barra == std::string::npos ? "" : normal.substr(barra + 1);
    return true;
}

long CRegistro::Abre(Raiz raiz, std::string_view chave, bool escrita) {
    // Closing first means a failed open leaves the object closed instead of still pointing at its
    // old key.
    Fecha();
    ConteudoHive conteudo;
    if (const long r = ArquivoHive(CaminhoHive(raiz)).Le(conteudo, &erro_); r != ERROR_SUCCESS) {
        return r;
    }
    const std::string caminho = CaminhoNoHive(raiz, chave);
    // The file is read only to check that the key exists; none of its content is kept.
    if (!conteudo.Chave(caminho)) {
        erro_ = "Chave inexistente: " + caminho;
        return ERROR_FILE_NOT_FOUND;
    }
    aberta_ = true;
    escrita_ = escrita;
    raiz_ = raiz;
    chave_ = caminho;
    return ERROR_SUCCESS;
}

long CRegistro::Cria(Raiz raiz, std::string_view chave) {
    Fecha();
    // Only the caller's part of the path is checked here, since the root name comes from
    // RaizDoArquivo.
    if (TemQuebraDeLinha(chave)) {
        erro_ = "Nome de chave com quebra de linha";
        return ERROR_INVALID_DATA;
    }
    const std::string caminho = CaminhoNoHive(raiz, chave);
    const long r = ArquivoHive(CaminhoHive(raiz))
                       .Altera(
                           [&caminho](ConteudoHive& conteudo) {
                               // Creating the key only when it is missing keeps an existing key's
                               // values. This lambda always returns success.
                               if (!conteudo.Chave(caminho)) {
                                   conteudo.CriaChave(caminho);
                               }
                               return ERROR_SUCCESS;
                           },
                           &erro_);
    if (r != ERROR_SUCCESS) {
        return r;
    }
    aberta_ = true;
    escrita_ = true;
    raiz_ = raiz;
    chave_ = caminho;
    return ERROR_SUCCESS;
}

long CRegistro::AbreVozerovire(Raiz raiz, std::string_view subchave, bool escrita) {
    // kChaveVozerovire ends with a backslash, so the subkey "Empresas" gives SOFTWARE\VO
    // Zerovire\Empresas.
    return Abre(raiz, std::string(kChaveVozerovire) + std::string(subchave), escrita);
}

void CRegistro::Fecha() {
    aberta_ = false;
    escrita_ = false;
    chave_.clear();
}

long CRegistro::LeValor(std::string_view nome, ValorRegistro& valor) const {
    if (!aberta_) {
        erro_ = "Chave não aberta";
        return ERROR_INVALID_DATA;
    }
    ConteudoHive conteudo;
    // The file is read again on every call, so a key deleted since Abre gives ERROR_FILE_NOT_FOUND
    // here.
    if (const long r = ArquivoHive(CaminhoHive(raiz_)).Le(conteudo, &erro_); r != ERROR_SUCCESS) {
        return r;
    }
    const ChaveRegistro* chave = conteudo.Chave(chave_);
    const ValorRegistro* v = chave ? chave->Valor(nome) : nullptr;
    if (!v) {
        erro_ = "Valor inexistente: " + chave_ + "\\" + std::string(nome);
        return ERROR_FILE_NOT_FOUND;
    }
    valor = *v;
    return ERROR_SUCCESS;
}

long CRegistro::LeTexto(std::string_view nome, std::string& valor, bool expande) const {
    ValorRegistro v;
    if (const long r = LeValor(nome, v); r != ERROR_SUCCESS) {
        return r;
    }
    if (v.tipo != TipoValor::Texto && v.tipo != TipoValor::TextoExpansivel) {
        erro_ = "O valor " + std::string(nome) + " não é um texto";
        return ERROR_INVALID_DATA;
    }
    // Expansion applies only to expandable strings; a plain string is returned as stored even when
    // expande is set.
    valor = expande && v.tipo == TipoValor::TextoExpansivel ? ExpandeVariaveis(v.dados) : v.dados;
    return ERROR_SUCCESS;
}

std::string CRegistro::LeTextoPadrao(std::string_view nome, std::string_view padrao,
                                     bool expande) const {
    std::string valor;
    // Any failure gives padrao, whether a missing value, a wrong type or an unreadable hive; the
    // reason stays in Erro().
    if (LeTexto(nome, valor, expande) == ERROR_SUCCESS) {
        return valor;
    }
    return std::string(padrao);
}

long CRegistro::LeNumero(std::string_view nome, uint32_t& valor) const {
    ValorRegistro v;
    if (const long r = LeValor(nome, v); r != ERROR_SUCCESS) {
        return r;
    }
    if (v.tipo != TipoValor::Numero32) {
        erro_ = "O valor " + std::string(nome) + " não é um número";
        return ERROR_INVALID_DATA;
    }
    valor = v.numero;
    return ERROR_SUCCESS;
}

long CRegistro::LeBinario(std::string_view nome, std::string& bytes) const {
    ValorRegistro v;
    if (const long r = LeValor(nome, v); r != ERROR_SUCCESS) {
        return r;
    }
    if (v.tipo != TipoValor::Binario) {
        erro_ = "O valor " + std::string(nome) + " não é binário";
        return ERROR_INVALID_DATA;
    }
    bytes = v.dados;
    return ERROR_SUCCESS;
}

long CRegistro::GravaValor(ValorRegistro valor) {
    if (!aberta_ || !escrita_) {
        erro_ = "Chave não aberta para gravação";
        return ERROR_ACCESS_DENIED;
    }
    if (TemQuebraDeLinha(valor.nome)) {
        erro_ = "Nome de valor com quebra de linha";
        return ERROR_INVALID_DATA;
    }
    return ArquivoHive(CaminhoHive(raiz_))
        .Altera(
            [this, &valor](ConteudoHive& conteudo) {
                // CriaChave is used instead of Chave, so a key removed since it was opened is
                // created again to hold the value.
                ChaveRegistro& chave = conteudo.CriaChave(chave_);
                if (ValorRegistro* existente = chave.Valor(valor.nome)) {
                    // The stored name keeps its first spelling: writing "cl" over "CL" replaces
                    // the data, but the value stays named "CL".
                    valor.nome = existente->nome;
                    *existente = valor;
                } else {
                    chave.valores.push_back(valor);
                }
                return ERROR_SUCCESS;
            },
            &erro_);
}

long CRegistro::GravaTexto(std::string_view nome, std::string_view valor, bool expansivel) {
    ValorRegistro v;
    v.nome = nome;
    v.tipo = expansivel ? TipoValor::TextoExpansivel : TipoValor::Texto;
    v.dados = valor;
    return GravaValor(std::move(v));
}

long CRegistro::GravaNumero(std::string_view nome, uint32_t valor) {
    ValorRegistro v;
    v.nome = nome;
    v.tipo = TipoValor::Numero32;
    v.numero = valor;
    return GravaValor(std::move(v));
}

long CRegistro::GravaBinario(std::string_view nome, std::string_view bytes) {
    ValorRegistro v;
    v.nome = nome;
    v.tipo = TipoValor::Binario;
    v.dados = bytes;
    return GravaValor(std::move(v));
}

long CRegistro::ExcluiValor(std::string_view nome) {
    if (!aberta_ || !escrita_) {
        erro_ = "Chave não aberta para gravação";
        return ERROR_ACCESS_DENIED;
    }
    const std::string alvo(nome);
    return ArquivoHive(CaminhoHive(raiz_))
        .Altera(
            [this, &alvo](ConteudoHive& conteudo) {
                ChaveRegistro* chave = conteudo.Chave(chave_);
                // Checking first lets the delete of a missing value report ERROR_FILE_NOT_FOUND,
                // so a second delete of the same name fails that way.
                if (!chave || !chave->Valor(alvo)) {
                    erro_ = "Valor inexistente: " + chave_ + "\\" + alvo;
                    return ERROR_FILE_NOT_FOUND;
                }
                // erase_if drops every value whose name matches, ignoring case.
                std::erase_if(chave->valores,
                              [&alvo](const ValorRegistro& v) { return MesmoNome(v.nome, alvo); });
                return ERROR_SUCCESS;
            },
            &erro_);
}

long CRegistro::Valores(std::vector<ValorRegistro>& valores) const {
    ConteudoHive conteudo;
    // The file is read before aberta_ is checked, so on a closed object a hive read failure is
    // reported ahead of the missing key.
    if (const long r = ArquivoHive(CaminhoHive(raiz_)).Le(conteudo, &erro_); r != ERROR_SUCCESS) {
        return r;
    }
    const ChaveRegistro* chave = aberta_ ? conteudo.Chave(chave_) : nullptr;
    if (!chave) {
        erro_ = "Chave inexistente: " + chave_;
        return ERROR_FILE_NOT_FOUND;
    }
    valores = chave->valores;
    return ERROR_SUCCESS;
}

long CRegistro::Subchaves(std::vector<std::string>& nomes) const {
    ConteudoHive conteudo;
    if (const long r = ArquivoHive(CaminhoHive(raiz_)).Le(conteudo, &erro_); r != ERROR_SUCCESS) {
        return r;
    }
    if (!aberta_ || !conteudo.Chave(chave_)) {
        erro_ = "Chave inexistente: " + chave_;
        return ERROR_FILE_NOT_FOUND;
    }
    nomes.clear();
    for (const auto& caminho : conteudo.Subchaves(chave_)) {
        // Subchaves yields full paths, and the part after the last backslash is the child's name.
        // A path with no backslash is kept whole, because npos plus one wraps to zero.
        nomes.push_back(caminho.substr(caminho.rfind('\\') + 1));
    }
    return ERROR_SUCCESS;
}

std::string LeTextoRegistro(Raiz raiz, std::string_view chave, std::string_view nome,
                            std::string_view padrao) {
    CRegistro reg;
    // A missing hive, key or value, or a value of another type, all give padrao.
    if (reg.Abre(raiz, chave) != ERROR_SUCCESS) {
        return std::string(padrao);
    }
    return reg.LeTextoPadrao(nome, padrao);
}

long ExcluiChaveRegistro(Raiz raiz, std::string_view chave, std::string* erro) {
    const std::string caminho = CaminhoNoHive(raiz, chave);
    return ArquivoHive(CaminhoHive(raiz))
        .Altera(
            [&](ConteudoHive& conteudo) {
                if (!conteudo.ExcluiChave(caminho)) {
                    // erro is optional; without it, only the returned code tells the caller what
                    // failed.
                    if (erro) {
                        *erro = "Chave inexistente: " + caminho;
                    }
                    return ERROR_FILE_NOT_FOUND;
                }
                return ERROR_SUCCESS;
            },
            erro);
}

std::string ExpandeVariaveis(std::string_view texto) {
    std::string saida;
    size_t pos = 0;
    while (pos < texto.size()) {
        // Each pass copies the text up to the next %...% pair and looks up the name between the
        // two signs in the environment.
        const size_t abre = texto.find('%', pos);
        const size_t fecha = abre == std::string_view::npos ? abre : texto.find('%', abre + 1);
        if (fecha == std::string_view::npos) {
            saida.append(texto.substr(pos));
            break;
        }
        saida.append(texto.substr(pos, abre - pos));
        const std::string nome(texto.substr(abre + 1, fecha - abre - 1));
        // An empty name, from %%, is never looked up.
        const char* valor = nome.empty() ? nullptr : std::getenv(nome.c_str());
        if (valor) {
            saida += valor;
            pos = fecha + 1;
        } else {
            saida += '%';
            saida += nome;
            // For an unknown name, only the opening % and the name are copied, and pos stays on
            // the closing %, which may open the next reference. For "100% %NAO_EXISTE_VOZ% 50%"
            // the names tried are " ", "NAO_EXISTE_VOZ" and " 50"; none is set, so the text comes
            // out unchanged.
            pos = fecha;
        }
    }
    return saida;
}
