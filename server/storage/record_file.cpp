/*
 * Implements CArquivoDados over POSIX descriptors. Abre resolves the name's case and retries
 * AbreUmaVez. On a missing file it may go through CriaArquivo, which registers the name in the
 * folder's control file and builds the file with CriaComRegistroZero. Reads pass through a window
 * buffer of whole records, about 64 KiB, which LeRegistros refills whenever the wanted record
 * falls outside it. Writes go straight to the descriptor through GravaComTentativas, which cuts a
 * failed write back. Errno values are grouped into Causa and then mapped to record-file codes, and
 * failure paths record the file name with MarcaErroArquivo.
 */
#include "server/storage/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

#include "foundation/acesso_arquivos.h"
#include "foundation/registry.h"
#include "server/storage/folder_listing.h"

namespace {

// Attempts made by Abre and GravaComTentativas; for retryable causes, only the last attempt turns
// the cause into its error code.
constexpr int kTentativas = 30;
// Each control record is 32 bytes and names are cut to 30 characters, so a name stored here always
// ends in at least two zero bytes, which is where strnlen finds its end.
constexpr size_t kTamanhoNomeControle = 32;
constexpr size_t kCaracteresNomeControle = 30;
// Writers lock this one byte, far beyond any data, so that readers are never blocked.
constexpr off_t kByteTrava = 0x7FFFFFFF00000000LL;

constexpr std::string_view kChaveErros = "SOFTWARE\\VO Zerovire\\Erros";

// Groups errno values so that opens, writes and closes can decide between retrying and failing
// without listing each errno.
enum class Causa {
    NaoEncontrado,
    CaminhoInvalido,
    ArquivoInvalido,
    DiretorioCheio,
    MuitosAbertos,
    AcessoNegado,
    Compartilhamento,
    Bloqueio,
    DiscoCheio,
    Hardware,
    Outra
};

// EAGAIN counts as a sharing conflict, which is what AbreUmaVez reports for a refused write lock
// (EACCES or EAGAIN).
Causa CausaDe(int erro) {
    switch (erro) {
        case ENOENT:
            return Causa::NaoEncontrado;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return Causa::CaminhoInvalido;
        case EISDIR:
        case EINVAL:
        case EBADF:
            return Causa::ArquivoInvalido;
        case EMLINK:
            return Causa::DiretorioCheio;
        case EMFILE:
        case ENFILE:
            return Causa::MuitosAbertos;
        case EACCES:
        case EPERM:
        case EROFS:
            return Causa::AcessoNegado;
        case EAGAIN:
            return Causa::Compartilhamento;
        case EDEADLK:
        case ENOLCK:
            return Causa::Bloqueio;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return Causa::DiscoCheio;
        case EIO:
            return Causa::Hardware;
        default:
            return Causa::Outra;
    }
}

std::string NomeDoCaminho(const std::string& caminho) {
    const size_t barra = caminho.rfind('/');
    return barra == std::string::npos ? caminho : caminho.substr(barra + 1);
}

// Keeps the trailing slash so the result can be prefixed straight onto a file name; it is empty
// when the path has no slash, meaning the current folder.
std::string PastaDoCaminho(const std::string& caminho) {
    const size_t barra = caminho.rfind('/');
    return barra == std::string::npos ? std::string() : caminho.substr(0, barra + 1);
}

std::string Maiusculas(std::string texto) {
    for (char& c : texto) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return texto;
}

// An empty folder stands for the current one and counts as existing.
bool PastaExiste(const std::string& pasta) {
    struct stat st {};
    return pasta.empty() || (::stat(pasta.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

bool Existe(const std::string& caminho) {
    struct stat st {};
    return ::stat(caminho.c_str(), &st) == 0;
}

// The code of a failed read or of a failed write after its last attempt.
int CodigoEntradaSaida(int erro) {
    switch (CausaDe(erro)) {
        case Causa::Hardware:
            return kErroHardware;
        case Causa::NaoEncontrado:
            return kErroArquivoNaoEncontrado;
        case Causa::CaminhoInvalido:
            return kErroCaminhoInvalido;
        case Causa::ArquivoInvalido:
            return kErroArquivoInvalido;
        case Causa::AcessoNegado:
            return kErroAcessoNegado;
        case Causa::Compartilhamento:
            return kErroCompartilhamento;
        case Causa::Bloqueio:
            return kErroBloqueio;
        case Causa::DiscoCheio:
            return kErroDiscoCheio;
        default:
            return kErroGenerico;
    }
}

// Loops because pwrite may write fewer bytes than asked. EINTR retries the same piece; any other
// failure returns false with errno left for the caller.
bool GravaTudo(int fd, const void* origem, size_t bytes, uint64_t deslocamento) {
    const char* p = static_cast<const char*>(origem);
    while (bytes > 0) {
        const ssize_t n = ::pwrite(fd, p, bytes, static_cast<off_t>(deslocamento));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        p += n;
        bytes -= static_cast<size_t>(n);
        deslocamento += static_cast<uint64_t>(n);
    }
    return true;
}

// Bytes read, or -1 with errno set.
ssize_t LeTudo(int fd, void* destino, size_t bytes, uint64_t deslocamento) {
    char* p = static_cast<char*>(destino);
    size_t lidos = 0;
    while (lidos < bytes) {
        const ssize_t n =
            ::pread(fd, p + lidos, bytes - lidos, static_cast<off_t>(deslocamento + lidos));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        // A zero-byte read is the end of the file: the count so far is returned, so a short result
        // signals the end rather than an error.
        if (n == 0) {
            break;
        }
        lidos += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(lidos);
}

// A failed fstat reads as an empty file.
uint64_t TamanhoDe(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

// After a failed write: a file that grew by part of the write is cut back to its former length,
// so that no partial record stays behind (errno is kept for the caller).
void CortaPara(int fd, uint64_t tamanhoAnterior) {
    // Saved first because fstat and ftruncate may overwrite errno.
    const int erro = errno;
    if (TamanhoDe(fd) > tamanhoAnterior) {
        while (::ftruncate(fd, static_cast<off_t>(tamanhoAnterior)) != 0 && errno == EINTR) {
        }
    }
    errno = erro;
}

}  // namespace

void MarcaErroArquivo(const std::string& nome) {
    // Writes only when the mark changes, so that a scan's end costs no registry write.
    CRegistro leitura;
    if (leitura.Abre(HKEY_LOCAL_MACHINE, kChaveErros) == ERROR_SUCCESS &&
        leitura.LeTextoPadrao("Usuario", "") == "0" &&
        leitura.LeTextoPadrao("Arquivo", "") == nome) {
        return;
    }
    CRegistro reg;
    if (reg.Cria(HKEY_LOCAL_MACHINE, kChaveErros) == ERROR_SUCCESS) {
        reg.GravaTexto("Usuario", "0");
        reg.GravaTexto("Arquivo", nome);
    }
}

// Leaves the mark alone when it names another file, so one file's success does not erase another
// file's recorded failure.
void LimpaErroArquivo(const std::string& nome) {
    CRegistro reg;
    std::string atual;
    if (reg.Abre(HKEY_LOCAL_MACHINE, kChaveErros, true) != ERROR_SUCCESS ||
        reg.LeTexto("Arquivo", atual) != ERROR_SUCCESS || atual != nome) {
        return;
    }
    reg.GravaTexto("Usuario", "0");
    reg.GravaTexto("Arquivo", " ");
}

CArquivoDados::~CArquivoDados() {
    Fecha();
}

// -1 means the window holds nothing. Methods that change the file's length call this so stale
// bytes are not served from the window.
void CArquivoDados::ReiniciaJanela() {
    inicioJanela_ = -1;
    tamanhoJanela_ = 0;
}

// Returns a descriptor, or -1 with the errno-style cause in *erro. 'L' opens read-only; 'G' and
// 'C' open read-write, and 'C' goes through AbreCriando.
int CArquivoDados::AbreUmaVez(const std::string& caminho, char modo, int* erro) {
    const bool escrita = modo != 'L';
    // A file created here takes its folder's access (the module's users, nobody else).
    const int flags = (escrita ? O_RDWR : O_RDONLY) | O_CLOEXEC;
    const int fd = modo == 'C' ? AbreCriando(caminho, flags) : ::open(caminho.c_str(), flags);
    if (fd < 0) {
        *erro = errno;
        return -1;
    }
    struct stat st {};
    // Directories and other non-regular files are refused and reported as EISDIR, so they map to
    // an invalid file.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *erro = EISDIR;
        return -1;
    }
    if (escrita) {
        struct flock trava {};
        trava.l_type = F_WRLCK;
        trava.l_whence = SEEK_SET;
        trava.l_start = kByteTrava;
        trava.l_len = 1;
        // An open-file-description lock: two writers conflict even inside one process, readers
        // take no lock at all, and the lock goes away with the descriptor.
        if (::fcntl(fd, F_OFD_SETLK, &trava) != 0) {
            *erro = (errno == EACCES || errno == EAGAIN) ? EAGAIN : errno;
            ::close(fd);
            return -1;
        }
        // Emptying happens only once the lock is held, so a 'C' open never truncates a file that
        // another writer still holds.
        if (modo == 'C' && ::ftruncate(fd, 0) != 0) {
            *erro = errno;
            ::close(fd);
            return -1;
        }
    }
    return fd;
}

int CArquivoDados::Abre(const std::string& caminhoPedido, char modo, size_t tamanhoRegistro,
                        bool criaSeFaltar) {
    // Any previous file is closed first, so a failed open leaves the object closed.
    Fecha();
    ReiniciaJanela();
    posicao_ = 0;
    tamanho_ = tamanhoRegistro;
    if (modo != 'L' && modo != 'G' && modo != 'C') {
        return kErroModoInvalido;
    }
    if (tamanhoRegistro == 0) {
        return kErroArquivoInvalido;
    }
    // The name is resolved once, before the loop, so every attempt opens the same case variant.
    const std::string caminho = ResolveCaixa(caminhoPedido);
    nome_ = NomeDoCaminho(caminho);
    for (int tentativa = 0; tentativa < kTentativas; ++tentativa) {
        int erro = 0;
        const int fd = AbreUmaVez(caminho, modo, &erro);
        if (fd >= 0) {
            fd_ = fd;
            escrita_ = modo != 'L';
            if (modo == 'C') {
                LimpaErroArquivo(nome_);
            }
            // The window holds as many whole records as fit in 64 KiB, but at least one. With
            // 300-byte records, 65536 / 300 = 218 records (65400 bytes); with 100000-byte records,
            // one record.
            janela_.assign(tamanho_ * std::max<size_t>(1, 65536 / tamanho_), 0);
            return 0;
        }
        // Every failed attempt sets the error mark, even one that a later attempt recovers from.
        MarcaErroArquivo(nome_);
        const bool ultima = tentativa >= kTentativas - 1;
        // Path and file faults fail at once. Resource, access, sharing, lock and disk causes are
        // retried and fail only on the last attempt. Any other cause is retried until the loop
        // ends.
        switch (CausaDe(erro)) {
            case Causa::NaoEncontrado:
                // A missing folder is treated as a bad path rather than a missing file, so nothing
                // is created in it.
                if (!PastaExiste(PastaDoCaminho(caminho))) {
                    return kErroCaminhoInvalido;
                }
                return criaSeFaltar ? CriaArquivo(caminho, modo, tamanhoRegistro)
                                    : kErroArquivoNaoEncontrado;
            case Causa::CaminhoInvalido:
                return kErroCaminhoInvalido;
            case Causa::ArquivoInvalido:
                return kErroArquivoInvalido;
            case Causa::DiretorioCheio:
                return kErroDiretorioCheio;
            case Causa::MuitosAbertos:
                if (ultima)
                    return kErroMuitosArquivosAbertos;
                break;
            case Causa::AcessoNegado:
                if (ultima)
                    return kErroAcessoNegado;
                break;
            case Causa::Compartilhamento:
                if (ultima)
                    return kErroCompartilhamento;
                break;
            case Causa::Bloqueio:
                if (ultima)
                    return kErroBloqueio;
                break;
            case Causa::DiscoCheio:
                if (ultima)
                    return kErroDiscoCheio;
                break;
            default:
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Reached only when every attempt failed with a cause outside the listed ones.
    MarcaErroArquivo(nome_);
    return kErroGenerico;
}

int CArquivoDados::AbreAguardando(const std::string& caminho, char modo, size_t tamanhoRegistro,
                                  bool criaSeFaltar, std::chrono::milliseconds espera) {
    // Abre already retries 30 times itself; this outer loop adds pauses of 1, 2, 4, 8, 16 and then
    // 20 ms. It gives up when the next pause would pass the deadline, returning the last conflict,
    // and returns any other result at once.
    const auto prazo = std::chrono::steady_clock::now() + espera;
    for (std::chrono::milliseconds pausa{1};; pausa = std::min(2 * pausa, decltype(pausa){20})) {
        const int rc = Abre(caminho, modo, tamanhoRegistro, criaSeFaltar);
        if (rc != kErroCompartilhamento || std::chrono::steady_clock::now() + pausa >= prazo) {
            return rc;
        }
        std::this_thread::sleep_for(pausa);
    }
}

int CArquivoDados::CriaArquivo(const std::string& caminho, char modo, size_t tamanhoRegistro) {
    const std::string pasta = PastaDoCaminho(caminho);
    // Names are compared upper-cased and cut to 30 characters, so names that differ only after the
    // 30th character share one entry.
    const std::string nome = Maiusculas(NomeDoCaminho(caminho)).substr(0, kCaracteresNomeControle);

    CArquivoDados controle;
    const std::string caminhoControle = pasta + kArquivoControle;
    int r =
        controle.AbreAguardando(caminhoControle, 'G', kTamanhoNomeControle, false, kEsperaControle);
    if (r == kErroArquivoNaoEncontrado) {
        // Made whole beside it and linked into place: clients that find it missing at the same
        // moment all get the same file, and none empties what another registered meanwhile.
        r = CriaComRegistroZero(caminhoControle, kTamanhoNomeControle);
        if (r == 0) {
            r = controle.AbreAguardando(caminhoControle, 'G', kTamanhoNomeControle, false,
                                        kEsperaControle);
        }
    }
    if (r != 0) {
        return r;
    }
    // Another process may have created the file while this one waited for the control file.
    if (Existe(caminho)) {
        controle.Fecha();
        return Abre(caminho, modo, tamanhoRegistro, false);
    }
    char registro[kTamanhoNomeControle];
    // Scans every control record, record 0 included. The zero record and unused slots read as
    // empty names and are skipped.
    for (uint32_t n = 0;; ++n) {
        r = controle.LeRegistro(n, registro);
        if (r == kErroFimDeArquivo) {
            break;
        }
        if (r != 0) {
            return r;
        }
        const std::string registrado(registro, strnlen(registro, kTamanhoNomeControle));
        // A registered name whose file no longer exists is reported as missing rather than
        // recreated empty.
        if (!registrado.empty() && Maiusculas(registrado) == nome) {
            controle.Fecha();
            nome_ = NomeDoCaminho(caminho);
            MarcaErroArquivo(nome_);
            return kErroArquivoNaoEncontrado;
        }
    }
    char novo[kTamanhoNomeControle] = {};
    std::memcpy(novo, nome.data(), nome.size());
    // Position 0 makes GravaRegistro append the name as a new record.
    uint32_t posicao = 0;
    r = controle.GravaRegistro(novo, &posicao, sizeof novo);
    if (r == 0) {
        // The control file stays held until the data file exists, so that another process never
        // finds the name registered while the file is still missing.
        r = CriaComRegistroZero(caminho, tamanhoRegistro);
    }
    controle.Fecha();
    if (r != 0) {
        return r;
    }
    // Clears a mark that an earlier failed attempt on this file left behind.
    LimpaErroArquivo(NomeDoCaminho(caminho));
    return Abre(caminho, modo, tamanhoRegistro, false);
}

// Builds the file under a temporary name beside the target, syncs its data, then links it into
// place. The temporary name is removed whether or not the link succeeded.
int CriaComRegistroZero(const std::string& caminho, size_t tamanhoRegistro) {
    // A name of this process and call: threads of one server may create the same file at once.
    static std::atomic<unsigned> criados{0};
    const std::string temporario =
        caminho + ".novo." + std::to_string(::getpid()) + "." + std::to_string(++criados);
    const int fd = AbreCriando(temporario, O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        return CodigoEntradaSaida(errno);
    }
    const std::vector<char> zeros(tamanhoRegistro, 0);
    const bool gravou = GravaTudo(fd, zeros.data(), zeros.size(), 0) && ::fdatasync(fd) == 0;
    // Captured before close, which may change errno.
    const int erroGravacao = errno;
    ::close(fd);
    // link() never replaces: a file that another process created meanwhile is kept as it is.
    const bool ligou =
        gravou && (::link(temporario.c_str(), caminho.c_str()) == 0 || errno == EEXIST);
    // Uses the failed link's errno when the write went through, otherwise the write's own errno.
    const int erro = gravou ? errno : erroGravacao;
    ::unlink(temporario.c_str());
    if (!ligou) {
        MarcaErroArquivo(NomeDoCaminho(caminho));
        return CodigoEntradaSaida(erro);
    }
    return 0;
}

uint32_t CArquivoDados::QuantidadeRegistros() const {
    if (fd_ < 0 || tamanho_ == 0) {
        return 0;
    }
    // Counts whole records only, capped at UINT32_MAX: a 1000-byte file of 300-byte records holds
    // 3.
    return static_cast<uint32_t>(std::min<uint64_t>(TamanhoDe(fd_) / tamanho_, UINT32_MAX));
}

uint64_t CArquivoDados::Tamanho() const {
    return fd_ < 0 ? 0 : TamanhoDe(fd_);
}

int CArquivoDados::LeRegistro(uint32_t n, void* destino) {
    const char* registro = nullptr;
    uint32_t quantidade = 0;
    const int rc = LeRegistros(n, &registro, &quantidade);
    if (rc == 0) {
        // Copies only S bytes, so the destination needs room for just one record.
        std::memcpy(destino, registro, tamanho_);
    }
    return rc;
}

int CArquivoDados::LeRegistros(uint32_t n, const char** registros, uint32_t* quantidade) {
    if (fd_ < 0) {
        return kErroArquivoInvalido;
    }
    // The byte offset of record n is computed in 64 bits, so a large n times S cannot overflow.
    const uint64_t o = uint64_t{n} * tamanho_;
    const auto inicio = static_cast<uint64_t>(inicioJanela_);
    // The window is refilled when it is empty or when record n is not wholly inside it; a refill
    // starts the window at record n.
    if (inicioJanela_ < 0 || o < inicio || o + tamanho_ > inicio + tamanhoJanela_) {
        // A record counts only when whole: a short tail at the end of the file is not a record.
        // The end of the file is how every scan ends, not a failure: it leaves the mark alone.
        if (o + tamanho_ > TamanhoDe(fd_)) {
            return kErroFimDeArquivo;
        }
        const ssize_t lidos = LeTudo(fd_, janela_.data(), janela_.size(), o);
        if (lidos < 0) {
            const int erro = errno;
            ReiniciaJanela();
            MarcaErroArquivo(nome_);
            return CodigoEntradaSaida(erro);
        }
        inicioJanela_ = static_cast<int64_t>(o);
        tamanhoJanela_ = static_cast<size_t>(lidos);
        // Reached when the file shrank between the size check and the read.
        if (tamanhoJanela_ < tamanho_) {
            return kErroFimDeArquivo;
        }
    }
    // Only records wholly inside the window count. For a window at record 10 holding 650 bytes of
    // 300-byte records, asking for record 11 gives offset 300 and (650 - 300) / 300 = 1.
    const uint64_t deslocamento = o - static_cast<uint64_t>(inicioJanela_);
    *registros = janela_.data() + deslocamento;
    *quantidade = static_cast<uint32_t>((tamanhoJanela_ - deslocamento) / tamanho_);
    return 0;
}

int CArquivoDados::GravaRegistro(const void* origem, uint32_t* n, size_t bytes) {
    if (fd_ < 0) {
        return kErroArquivoInvalido;
    }
    const uint64_t tamanhoArquivo = TamanhoDe(fd_);
    uint64_t deslocamento = 0;
    // Since 0 means append, record 0 itself can be written only through GravaInicio.
    if (*n == 0) {
        // Appending to a file that ends in a partial record would shift every later record.
        if (tamanhoArquivo % tamanho_ != 0) {
            MarcaErroArquivo(nome_);
            return kErroArquivoInvalido;
        }
        deslocamento = tamanhoArquivo;
    } else {
        deslocamento = uint64_t{*n} * tamanho_;
        // A record number may point at most one past the last record, where the write extends the
        // file.
        if (deslocamento > tamanhoArquivo) {
            MarcaErroArquivo(nome_);
            return kErroFimDeArquivo;
        }
    }
    // The record number written back into *n must fit in 32 bits.
    if (deslocamento / tamanho_ > UINT32_MAX) {
        return kErroArquivoInvalido;
    }
    const int rc = GravaComTentativas(tamanhoArquivo, deslocamento, bytes,
                                      [&] { return GravaTudo(fd_, origem, bytes, deslocamento); });
    // *n is set only on success, from the offset written: an append to a 900-byte file of 300-byte
    // records yields 3.
    if (rc == 0) {
        *n = static_cast<uint32_t>(deslocamento / tamanho_);
    }
    return rc;
}

template <class Grava>
int CArquivoDados::GravaComTentativas(uint64_t tamanhoArquivo, uint64_t deslocamento, size_t bytes,
                                      const Grava& grava) {
    // Each failed attempt cuts the file back and sets the mark before deciding. Hardware and path
    // or file faults end at once, retryable causes end only on the last attempt, and any other
    // cause uses up all attempts before the generic code.
    for (int tentativa = 0; tentativa < kTentativas; ++tentativa) {
        if (grava()) {
            // Moves the sequential position used by LeProximo to just after what was written.
            posicao_ = deslocamento + bytes;
            return 0;
        }
        const int erro = errno;
        CortaPara(fd_, tamanhoArquivo);
        MarcaErroArquivo(nome_);
        const Causa causa = CausaDe(erro);
        const bool ultima = tentativa >= kTentativas - 1;
        if (causa == Causa::Hardware || causa == Causa::NaoEncontrado ||
            causa == Causa::CaminhoInvalido || causa == Causa::ArquivoInvalido) {
            return CodigoEntradaSaida(erro);
        }
        if (ultima && (causa == Causa::AcessoNegado || causa == Causa::Compartilhamento ||
                       causa == Causa::Bloqueio || causa == Causa::DiscoCheio)) {
            return CodigoEntradaSaida(erro);
        }
    }
    return kErroGenerico;
}

int CArquivoDados::GravaRegistrosNoFim(const void* origem, uint32_t quantidade,
                                       uint32_t* primeiro) {
    if (fd_ < 0) {
        return kErroArquivoInvalido;
    }
    const uint64_t tamanhoArquivo = TamanhoDe(fd_);
    if (tamanhoArquivo % tamanho_ != 0) {
        MarcaErroArquivo(nome_);
        return kErroArquivoInvalido;
    }
    const size_t bytes = size_t{quantidade} * tamanho_;
    if ((tamanhoArquivo + bytes) / tamanho_ > UINT32_MAX) {
        return kErroArquivoInvalido;
    }
    // A killed process's write stops at a page boundary: the records are gathered into writes
    // whose page boundaries all fall between records, and a record that a boundary cuts goes
    // alone.
    static const uint64_t pagina = static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
    const char* dados = static_cast<const char*>(origem);
    const int rc = GravaComTentativas(tamanhoArquivo, tamanhoArquivo, bytes, [&] {
        size_t inicio = 0;
        size_t fim = 0;
        while (fim < bytes) {
            const uint64_t registro = tamanhoArquivo + fim;
            // A record that starts and ends on the same page joins the pending run. With 4096-byte
            // pages, 300-byte records and a 600-byte file, records starting at 600 through 3600
            // join the run. The record at 3900 crosses 4096, so the run from 600 to 3900 goes in
            // one write, that record goes alone, and the next run starts at 4200.
            if (registro / pagina == (registro + tamanho_ - 1) / pagina) {
                fim += tamanho_;
                continue;
            }
            if (fim > inicio &&
                !GravaTudo(fd_, dados + inicio, fim - inicio, tamanhoArquivo + inicio)) {
                return false;
            }
            if (!GravaTudo(fd_, dados + fim, tamanho_, registro)) {
                return false;
            }
            fim += tamanho_;
            inicio = fim;
        }
        // Writes whatever run is left after the last page-crossing record.
        return fim == inicio ||
               GravaTudo(fd_, dados + inicio, fim - inicio, tamanhoArquivo + inicio);
    });
    // The first appended record's number is the old whole-record count.
    if (rc == 0) {
        *primeiro = static_cast<uint32_t>(tamanhoArquivo / tamanho_);
    }
    return rc;
}

int CArquivoDados::GravaInicio(const void* origem, size_t bytes) {
    if (fd_ < 0) {
        return kErroArquivoInvalido;
    }
    const uint64_t tamanhoArquivo = TamanhoDe(fd_);
    // A single attempt, without the retries of GravaComTentativas.
    if (!GravaTudo(fd_, origem, bytes, 0)) {
        const int erro = errno;
        CortaPara(fd_, tamanhoArquivo);
        MarcaErroArquivo(nome_);
        return CodigoEntradaSaida(erro);
    }
    posicao_ = bytes;
    return 0;
}

int CArquivoDados::CortaRegistroParcial(uint64_t* cortados) {
    *cortados = 0;
    if (fd_ < 0) {
        return kErroArquivoInvalido;
    }
    if (!escrita_) {
        return kErroAcessoNegado;
    }
    const uint64_t tamanho = TamanhoDe(fd_);
    // Bytes past the last whole record: a 1000-byte file of 300-byte records keeps 900 bytes and
    // loses 100.
    const uint64_t sobra = tamanho % tamanho_;
    if (sobra == 0) {
        return 0;
    }
    // The window may hold the tail being cut, so it is dropped first.
    ReiniciaJanela();
    int rc = 0;
    while ((rc = ::ftruncate(fd_, static_cast<off_t>(tamanho - sobra))) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        const int erro = errno;
        MarcaErroArquivo(nome_);
        return CodigoEntradaSaida(erro);
    }
    *cortados = sobra;
    return 0;
}

int CArquivoDados::Esvazia() {
    if (fd_ < 0) {
        return kErroArquivoInvalido;
    }
    if (!escrita_) {
        return kErroAcessoNegado;
    }
    ReiniciaJanela();
    if (::ftruncate(fd_, 0) != 0) {
        const int erro = errno;
        MarcaErroArquivo(nome_);
        return CodigoEntradaSaida(erro);
    }
    posicao_ = 0;
    return 0;
}

int CArquivoDados::Sincroniza() {
    if (fd_ < 0) {
        return kErroArquivoInvalido;
    }
    if (::fdatasync(fd_) != 0) {
        const int erro = errno;
        MarcaErroArquivo(nome_);
        return CodigoEntradaSaida(erro);
    }
    return 0;
}

int CArquivoDados::Rebobina() {
    if (fd_ < 0) {
        return kErroArquivoInvalido;
    }
    posicao_ = 0;
    return 0;
}

// Reads from the position that writes, Rebobina and earlier LeProximo calls leave behind; a short
// read leaves the position unchanged.
int CArquivoDados::LeProximo(size_t bytes, void* destino) {
    if (fd_ < 0) {
        return kErroArquivoInvalido;
    }
    const ssize_t lidos = LeTudo(fd_, destino, bytes, posicao_);
    if (lidos < 0) {
        const int erro = errno;
        MarcaErroArquivo(nome_);
        return CodigoEntradaSaida(erro);
    }
    if (static_cast<size_t>(lidos) < bytes) {
        return kErroFimDeArquivo;
    }
    posicao_ += bytes;
    return 0;
}

// The buffer is released and the state reset even when nothing was open, so a second call only
// returns 1.
int CArquivoDados::Fecha() {
    escrita_ = false;
    janela_.clear();
    janela_.shrink_to_fit();
    ReiniciaJanela();
    if (fd_ < 0) {
        return 1;
    }
    const int fd = fd_;
    // fd_ is cleared before close, so the object counts as closed even when close fails.
    fd_ = -1;
    if (::close(fd) != 0) {
        const int erro = errno;
        MarcaErroArquivo(nome_);
        switch (CausaDe(erro)) {
            case Causa::AcessoNegado:
            case Causa::ArquivoInvalido:
            case Causa::Compartilhamento:
            case Causa::Bloqueio:
            case Causa::Hardware:
                return CodigoEntradaSaida(erro);
            default:
                return kErroGenerico;
        }
    }
    return 0;
}
