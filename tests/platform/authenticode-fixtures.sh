#!/bin/sh
# Signs a Windows program in the ways the Authenticode tests need, with the
# build's test publisher (its root CA and its code-signing key) and
# certificates made here:
#   signed.exe     the publisher's certificate
#   other.exe      another publisher's certificate (a key of its own) under
#                  the same root
#   untrusted.exe  the publisher's key, certified by a root nobody trusts
#   expired.exe    the publisher's key, in a certificate that ended in 2021
#   crl.exe        the publisher's key, in a certificate whose revocation list
#                  is at http://127.0.0.1:PORT/ (a server that never answers)
# and signer.keyid, other.keyid: the SHA-256 of each key's
# SubjectPublicKeyInfo DER, in hex. Ends by creating "ready", or "failed"
# holding the tools' output.
#   authenticode-fixtures.sh OUT PORT ROOT ROOT_KEY SIGNER_KEY PROGRAM
set -eu
out=$1 port=$2 root=$3 root_key=$4 signer_key=$5 program=$6
work="$out/work"
mkdir -p "$work/issued"
exec 3>"$work/log"
trap '[ -e "$out/ready" ] || cp "$work/log" "$out/failed"' EXIT

cat > "$work/ca.cnf" <<CNF
[ca]
default_ca = test
[test]
database = $work/index.txt
new_certs_dir = $work/issued
serial = $work/serial
default_md = sha256
policy = any
unique_subject = no
[any]
commonName = supplied
[code_signing]
basicConstraints = critical,CA:FALSE
keyUsage = critical,digitalSignature
extendedKeyUsage = codeSigning
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
[code_signing_crl]
basicConstraints = critical,CA:FALSE
keyUsage = critical,digitalSignature
extendedKeyUsage = codeSigning
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
crlDistributionPoints = URI:http://127.0.0.1:$port/test.crl
CNF
: > "$work/index.txt"
echo 1000 > "$work/serial"

# issue NAME KEY ISSUER ISSUER_KEY EXTENSIONS [DATES...]: NAME.pem, the
# certificate of KEY, followed by its issuer's.
issue() {
  name=$1 key=$2 issuer=$3 issuer_key=$4 extensions=$5
  shift 5
  openssl req -new -key "$key" -subj "/CN=Quillmark Test $name" -out "$work/$name.csr" >&3 2>&1
  openssl ca -batch -notext -config "$work/ca.cnf" -cert "$issuer" -keyfile "$issuer_key" \
    -extensions "$extensions" -in "$work/$name.csr" -out "$work/$name.pem" "$@" >&3 2>&1
  cat "$work/$name.pem" "$issuer" > "$work/$name.chain"
}

sign() { # NAME KEY: NAME.exe, PROGRAM signed with NAME.chain
  osslsigncode sign -certs "$work/$1.chain" -key "$2" -h sha256 \
    -in "$program" -out "$out/$1.exe" >&3 2>&1
}

keyid() { # KEY OUT
  openssl pkey -in "$1" -pubout -outform DER | openssl dgst -sha256 -r | cut -c1-64 > "$2"
}

openssl genpkey -algorithm rsa -pkeyopt rsa_keygen_bits:2048 -out "$work/other.key" >&3 2>&1
openssl req -x509 -newkey rsa:2048 -nodes -sha256 -days 30 -subj "/CN=Quillmark Untrusted Root" \
  -keyout "$work/untrusted-root.key" -out "$work/untrusted-root.pem" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" >&3 2>&1

issue signed "$signer_key" "$root" "$root_key" code_signing -days 30
issue other "$work/other.key" "$root" "$root_key" code_signing -days 30
issue untrusted "$signer_key" "$work/untrusted-root.pem" "$work/untrusted-root.key" code_signing -days 30
issue expired "$signer_key" "$root" "$root_key" code_signing \
  -startdate 20200101000000Z -enddate 20210101000000Z
issue crl "$signer_key" "$root" "$root_key" code_signing_crl -days 30

sign signed "$signer_key"
sign other "$work/other.key"
sign untrusted "$signer_key"
sign expired "$signer_key"
sign crl "$signer_key"
keyid "$signer_key" "$out/signer.keyid"
keyid "$work/other.key" "$out/other.keyid"
touch "$out/ready"
