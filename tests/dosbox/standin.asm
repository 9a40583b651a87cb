; A DOS stand-in for the emulator, assembled with nasm into a .COM file. It records what it was
; started with in a file named as itself with the extension LOG (VEMOX.COM writes VEMOX.LOG):
;   TAIL:<its command tail, as DOS handed it>
;   DIR:<the current drive and directory>
;   OPEN:<Y when the tail's first word opened as a file, else N>
;   DATA:<the first bytes of that file>
; lines ended by CR LF, and shows the same on the screen. When a file named as itself with the
; extension HLD exists, it then waits for a key, so that its window can be looked at.
        cpu 8086
        org 100h

start:
        ; Our own path follows the environment's strings (ended by an empty one) and a count.
        mov es, [2Ch]
        xor di, di
        xor al, al
.strings:
        cmp byte [es:di], 0
        je .path
        mov cx, 0FFFFh
        repne scasb
        jmp .strings
.path:
        add di, 3
        mov si, di
        mov di, logname
.copy:
        mov al, [es:si]
        mov [di], al
        mov [di+holdname-logname], al
        inc si
        inc di
        test al, al
        jnz .copy
        mov word [di-4], 'LO'
        mov byte [di-2], 'G'
        mov word [di-4+holdname-logname], 'HL'
        mov byte [di-2+holdname-logname], 'D'
        push cs
        pop es

        ; The ROM: the tail's first word.
        mov si, 81h
.blanks:
        lodsb
        cmp al, ' '
        je .blanks
        cmp al, 9
        je .blanks
        dec si
        mov di, rom
.word:
        lodsb
        cmp al, ' '
        je .wordend
        cmp al, 9
        je .wordend
        cmp al, 13
        je .wordend
        stosb
        jmp .word
.wordend:
        mov byte [di], 0
        mov dx, rom
        mov ax, 3D00h
        int 21h
        jc .closed
        mov byte [opened], 'Y'
        mov bx, ax
        mov ah, 3Fh
        mov cx, datasize
        mov dx, data
        int 21h
        jc .read
        mov [datalength], ax
.read:
        mov ah, 3Eh
        int 21h
.closed:

        ; The current drive and directory.
        mov ah, 19h
        int 21h
        add [drive], al
        mov ah, 47h
        xor dl, dl
        mov si, curdir
        int 21h
        mov di, curdir
        xor al, al
        mov cx, 65
        repne scasb
        sub di, curdir+1
        mov [curdirlength], di

        mov dx, logname
        mov ah, 3Ch
        xor cx, cx
        int 21h
        jc .screen
        mov bx, ax
        call record
        mov ah, 3Eh
        int 21h
.screen:
        mov bx, 1
        call record
        mov dx, newline
        mov cx, 2
        call write

        mov dx, holdname
        mov ax, 3D00h
        int 21h
        jc .quit
        mov bx, ax
        mov ah, 3Eh
        int 21h
        mov bx, 1
        mov dx, presskey
        mov cx, presskeylength
        call write
        mov ah, 08h
        int 21h
.quit:
        mov ax, 4C00h
        int 21h

; Writes the record to the handle in BX.
record:
        mov dx, tailkey
        mov cx, 5
        call write
        mov dx, 81h
        mov cl, [80h]
        xor ch, ch
        call write
        mov dx, dirkey
        mov cx, dirkeylength
        call write
        mov dx, curdir
        mov cx, [curdirlength]
        call write
        mov dx, openkey
        mov cx, openkeylength
        call write
        mov dx, data
        mov cx, [datalength]
        call write
        ret

write:
        mov ah, 40h
        int 21h
        ret

tailkey     db "TAIL:"
dirkey      db 13, 10, "DIR:"
drive       db "A:\"
dirkeylength equ $ - dirkey
openkey     db 13, 10, "OPEN:"
opened      db "N", 13, 10, "DATA:"
openkeylength equ $ - openkey
newline     db 13, 10
presskey    db "Press a key to end.", 13, 10
presskeylength equ $ - presskey
datasize    equ 64
datalength  dw 0
curdirlength dw 0

section .bss
rom         resb 128
curdir      resb 65
data        resb datasize
logname     resb 128
holdname    resb 128
