<?xml version="1.0" encoding="UTF-8"?>
<!-- ERPtoCRM_EXID_Reklamacja.xsl 1.0: numer dokumentu reklamacji systemu ERP (TERPDokumentMagEXIDObject) dla dokumentów magazynowych faktury w systemie CRM (TCRMDokumentMagEXIDObject) -->
<!-- The identifier feedback of a complaint (dmReklamacja): the
     ERP side names no source of such feedback, so its queue collects nothing
     from the database and takes only the files that are put into the work
     directory; this sheet maps such a file exactly as the issue feedback's
     sheet does, the kind coming from the file.
     Where each value comes from:
       DokumentMag   the ERP object's kind
       EXID          the ERP document's full number (ID): it becomes the
                     DMG_EXID of the invoice's CRM warehouse documents; the
                     feedback queue compares it with the number it collected
       FakturaID     the CRM invoice (ZSP_ID): the documents with this
                     DMG_DZIECKO
       ID            the ERP object's EXID, which is never set: the CRM side
                     uses it in messages only, and the queue's key expects it
                     empty
     NOTE: the property names are those of TERPDokumentMagEXIDObject and
     TCRMDokumentMagEXIDObject; an empty element is read as no value. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" indent="yes" encoding="ISO-8859-2" omit-xml-declaration="yes"/>

  <xsl:variable name="doc" select="/classes/class[@classname='TERPDokumentMagEXIDObject']/properties"/>

  <!-- One property named $name with the type and text of the source property $from. -->
  <xsl:template name="copy">
    <xsl:param name="name"/>
    <xsl:param name="from"/>
    <property name="{$name}">
      <xsl:attribute name="type">
        <xsl:choose>
          <xsl:when test="$from/@type"><xsl:value-of select="$from/@type"/></xsl:when>
          <xsl:otherwise>String</xsl:otherwise>
        </xsl:choose>
      </xsl:attribute>
      <xsl:value-of select="$from"/>
    </property>
  </xsl:template>

  <xsl:template match="/">
    <classes>
      <class classname="TCRMDokumentMagEXIDObject" name="TCRMDokumentMagEXIDObject">
        <properties>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">DokumentMag</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='DokumentMag']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">ID</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='EXID']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">EXID</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='ID']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">FakturaID</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='FakturaID']"/>
          </xsl:call-template>
        </properties>
      </class>
    </classes>
  </xsl:template>
</xsl:stylesheet>
